// An independent check of the save file: C# types that mirror the save records, read and
// written by Mono's own BinaryFormatter. Compiled by the tests as LotMerge.exe, version 1.0.0.0,
// so that the types carry the library name the game's files use.
//
//   decode <file>            prints the values of a save file, one "key=value" per line
//   reencode <file> <out>    reads a save file and writes it again with BinaryFormatter
//   write <values> <out>     writes a save file from "key=value" lines (the decode format)
//   time <file> <iterations> times BinaryFormatter decoding and encoding that file
//
// Texts are printed as the hex of their UTF-8 bytes; a list that is absent prints "null".

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Text {
[Serializable]
public struct FixedText128 {
    public ushort utf8LengthInBytes;
    public byte[] bytes;
}
}

namespace Data.RateUs {
[Serializable]
public struct RateUsData {
    public bool RateUsDeniedCompletely;
    public bool RateUsFirstCancel;
    public bool RateUsSecondCancel;
    public int RateUsLevels;
    public int RateUsSessionsPlayed;
    public long LastCancelTime;
}
}

namespace Tutorial {
[Serializable]
public struct TutorialSaveData {
    public bool CarDragComplete;
    public bool BuildingPurchaseComplete;
    public bool BuildingMergeComplete;
}
}

namespace Buildings {
[Serializable]
public struct BuildingSaveData {
    public int SpotId;
    public Text.FixedText128 BuildingDataId;
    public bool IsPurchased;
    public bool CanBePurchased;
    public int UpgradeLevel;
    public bool PlaySpawnAnim;
}

[Serializable]
public struct BuildingUpgradeSaveData {
    public Text.FixedText128 Id;
    public int MaxLevel;
}
}

namespace Cars {
[Serializable]
public struct CarParkingSaveData {
    public int ParkingSpotId;
    public Text.FixedText128 CarDataId;
}
}

namespace Profile {
[Serializable]
public class PlayerData {
    public int Version;
    public int CurrentLevel;
    public int ProgressLevel;
    public long SoftCurrency;
    public long UnallocatedCurrency;
    public bool VibroDisabled;
    public bool SoundDisabled;
    public Data.RateUs.RateUsData RateUsData;
    public int TotalSessionsPlayed;
    public int TotalBuildingsPurchased;
    public Tutorial.TutorialSaveData TutorialData;
    public List<Buildings.BuildingSaveData> Buildings;
    public List<Buildings.BuildingUpgradeSaveData> BuildingUpgrades;
    public List<Cars.CarParkingSaveData> CarParkingDayData;
}
}

namespace Mirror {

// Maps the game's library onto the types above and refuses every other type, so that a file
// naming anything unexpected fails here too.
public sealed class LotMergeBinder : SerializationBinder {
    public const string Library = "LotMerge, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static readonly HashSet<string> Ours = new HashSet<string> {
        "Profile.PlayerData", "Data.RateUs.RateUsData", "Tutorial.TutorialSaveData",
        "Buildings.BuildingSaveData", "Buildings.BuildingUpgradeSaveData",
        "Cars.CarParkingSaveData", "Text.FixedText128",
    };

    public override Type BindToType(string assemblyName, string typeName) {
        if (assemblyName == Library && Ours.Contains(typeName))
            return typeof(Profile.PlayerData).Assembly.GetType(typeName, true);
        foreach (var t in Ours) {
            if (typeName == "System.Collections.Generic.List`1[[" + t + ", " + Library + "]]") {
                var element = typeof(Profile.PlayerData).Assembly.GetType(t, true);
                return typeof(List<>).MakeGenericType(element);
            }
        }
        throw new SerializationException("unexpected type " + typeName + " in " + assemblyName);
    }
}

public static class Program {
    static BinaryFormatter Formatter() {
        var bf = new BinaryFormatter();
        bf.Binder = new LotMergeBinder();
        return bf;
    }

    static Profile.PlayerData Load(byte[] bytes) {
        using (var ms = new MemoryStream(bytes)) {
            var root = Formatter().Deserialize(ms);
            if (ms.Position != ms.Length) throw new Exception("bytes after the end record");
            var data = root as Profile.PlayerData;
            if (data == null) throw new Exception("the root is not a PlayerData");
            return data;
        }
    }

    static byte[] Save(Profile.PlayerData data) {
        using (var ms = new MemoryStream()) {
            Formatter().Serialize(ms, data);
            return ms.ToArray();
        }
    }

    // ---- the values format ----

    static string B(bool b) { return b ? "true" : "false"; }

    static string Hex(Text.FixedText128 t) {
        if (t.bytes == null) throw new Exception("a text without its block");
        if (t.bytes.Length != 126) throw new Exception("a text block of " + t.bytes.Length + " bytes");
        if (t.utf8LengthInBytes > 125) throw new Exception("a text of " + t.utf8LengthInBytes + " bytes");
        for (int i = t.utf8LengthInBytes; i < 126; ++i)
            if (t.bytes[i] != 0) throw new Exception("bytes after a text's end");
        var sb = new StringBuilder();
        for (int i = 0; i < t.utf8LengthInBytes; ++i) sb.Append(t.bytes[i].ToString("x2"));
        return sb.ToString();
    }

    static void Decode(Profile.PlayerData d, TextWriter o) {
        o.WriteLine("Version=" + d.Version);
        o.WriteLine("CurrentLevel=" + d.CurrentLevel);
        o.WriteLine("ProgressLevel=" + d.ProgressLevel);
        o.WriteLine("SoftCurrency=" + d.SoftCurrency);
        o.WriteLine("UnallocatedCurrency=" + d.UnallocatedCurrency);
        o.WriteLine("VibroDisabled=" + B(d.VibroDisabled));
        o.WriteLine("SoundDisabled=" + B(d.SoundDisabled));
        var r = d.RateUsData;
        o.WriteLine("RateUsData=" + B(r.RateUsDeniedCompletely) + "," + B(r.RateUsFirstCancel) + "," +
                    B(r.RateUsSecondCancel) + "," + r.RateUsLevels + "," + r.RateUsSessionsPlayed + "," +
                    r.LastCancelTime);
        o.WriteLine("TotalSessionsPlayed=" + d.TotalSessionsPlayed);
        o.WriteLine("TotalBuildingsPurchased=" + d.TotalBuildingsPurchased);
        var t = d.TutorialData;
        o.WriteLine("TutorialData=" + B(t.CarDragComplete) + "," + B(t.BuildingPurchaseComplete) + "," +
                    B(t.BuildingMergeComplete));
        if (d.Buildings == null) o.WriteLine("Buildings=null");
        else {
            o.WriteLine("Buildings=" + d.Buildings.Count);
            foreach (var b in d.Buildings)
                o.WriteLine("Building=" + b.SpotId + "," + Hex(b.BuildingDataId) + "," + B(b.IsPurchased) + "," +
                            B(b.CanBePurchased) + "," + b.UpgradeLevel + "," + B(b.PlaySpawnAnim));
        }
        if (d.BuildingUpgrades == null) o.WriteLine("BuildingUpgrades=null");
        else {
            o.WriteLine("BuildingUpgrades=" + d.BuildingUpgrades.Count);
            foreach (var u in d.BuildingUpgrades) o.WriteLine("Upgrade=" + Hex(u.Id) + "," + u.MaxLevel);
        }
        if (d.CarParkingDayData == null) o.WriteLine("CarParkingDayData=null");
        else {
            o.WriteLine("CarParkingDayData=" + d.CarParkingDayData.Count);
            foreach (var c in d.CarParkingDayData) o.WriteLine("Car=" + c.ParkingSpotId + "," + Hex(c.CarDataId));
        }
    }

    // Reads the lines Decode writes, in the same order.
    sealed class Lines {
        readonly string[] _lines;
        int _next;
        public Lines(string path) { _lines = File.ReadAllLines(path); }
        public string[] Take(string key) {
            if (_next >= _lines.Length) throw new Exception("missing line " + key);
            var line = _lines[_next++];
            if (!line.StartsWith(key + "=")) throw new Exception("expected " + key + ", found " + line);
            return line.Substring(key.Length + 1).Split(',');
        }
        public string One(string key) { return Take(key)[0]; }
    }

    static bool PB(string s) {
        if (s == "true") return true;
        if (s == "false") return false;
        throw new Exception("not a flag: " + s);
    }

    static Text.FixedText128 Text(string hex) {
        var t = new Text.FixedText128();
        t.bytes = new byte[126];
        t.utf8LengthInBytes = (ushort)(hex.Length / 2);
        for (int i = 0; i < t.utf8LengthInBytes; ++i) t.bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
        return t;
    }

    // A list with capacity equal to its count, as the game writes it.
    static List<T> ListOf<T>(Lines l, string key, string itemKey, Func<string[], T> make) {
        var n = l.One(key);
        if (n == "null") return null;
        int count = int.Parse(n);
        var list = new List<T>(count);
        for (int i = 0; i < count; ++i) list.Add(make(l.Take(itemKey)));
        return list;
    }

    static Profile.PlayerData Encode(Lines l) {
        var d = new Profile.PlayerData();
        d.Version = int.Parse(l.One("Version"));
        d.CurrentLevel = int.Parse(l.One("CurrentLevel"));
        d.ProgressLevel = int.Parse(l.One("ProgressLevel"));
        d.SoftCurrency = long.Parse(l.One("SoftCurrency"));
        d.UnallocatedCurrency = long.Parse(l.One("UnallocatedCurrency"));
        d.VibroDisabled = PB(l.One("VibroDisabled"));
        d.SoundDisabled = PB(l.One("SoundDisabled"));
        var r = l.Take("RateUsData");
        d.RateUsData = new Data.RateUs.RateUsData {
            RateUsDeniedCompletely = PB(r[0]), RateUsFirstCancel = PB(r[1]), RateUsSecondCancel = PB(r[2]),
            RateUsLevels = int.Parse(r[3]), RateUsSessionsPlayed = int.Parse(r[4]), LastCancelTime = long.Parse(r[5]),
        };
        d.TotalSessionsPlayed = int.Parse(l.One("TotalSessionsPlayed"));
        d.TotalBuildingsPurchased = int.Parse(l.One("TotalBuildingsPurchased"));
        var t = l.Take("TutorialData");
        d.TutorialData = new Tutorial.TutorialSaveData {
            CarDragComplete = PB(t[0]), BuildingPurchaseComplete = PB(t[1]), BuildingMergeComplete = PB(t[2]),
        };
        d.Buildings = ListOf(l, "Buildings", "Building", f => new Buildings.BuildingSaveData {
            SpotId = int.Parse(f[0]), BuildingDataId = Text(f[1]), IsPurchased = PB(f[2]),
            CanBePurchased = PB(f[3]), UpgradeLevel = int.Parse(f[4]), PlaySpawnAnim = PB(f[5]),
        });
        d.BuildingUpgrades = ListOf(l, "BuildingUpgrades", "Upgrade", f => new Buildings.BuildingUpgradeSaveData {
            Id = Text(f[0]), MaxLevel = int.Parse(f[1]),
        });
        d.CarParkingDayData = ListOf(l, "CarParkingDayData", "Car", f => new Cars.CarParkingSaveData {
            ParkingSpotId = int.Parse(f[0]), CarDataId = Text(f[1]),
        });
        return d;
    }

    static void Time(byte[] bytes, int iterations) {
        var data = Load(bytes);
        for (int i = 0; i < 20; ++i) Save(Load(bytes));  // warm up the JIT and the type caches
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < iterations; ++i) Load(bytes);
        double decode = watch.Elapsed.TotalMilliseconds * 1000.0 / iterations;
        watch.Restart();
        for (int i = 0; i < iterations; ++i) Save(data);
        double encode = watch.Elapsed.TotalMilliseconds * 1000.0 / iterations;
        Console.WriteLine("bytes={0} decode_us={1:F1} encode_us={2:F1}", bytes.Length, decode, encode);
    }

    public static int Main(string[] args) {
        try {
            var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
            stdout.NewLine = "\n";
            switch (args.Length > 0 ? args[0] : "") {
                case "decode":
                    Decode(Load(File.ReadAllBytes(args[1])), stdout);
                    break;
                case "reencode":
                    File.WriteAllBytes(args[2], Save(Load(File.ReadAllBytes(args[1]))));
                    break;
                case "write":
                    File.WriteAllBytes(args[2], Save(Encode(new Lines(args[1]))));
                    break;
                case "time":
                    Time(File.ReadAllBytes(args[1]), int.Parse(args[2]));
                    break;
                default:
                    Console.Error.WriteLine("usage: decode FILE | reencode FILE OUT | write VALUES OUT | time FILE N");
                    return 2;
            }
            stdout.Flush();
            return 0;
        } catch (Exception e) {
            Console.Error.WriteLine("error: " + e.Message);
            return 1;
        }
    }
}

}  // namespace Mirror
