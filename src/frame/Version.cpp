namespace lotmerge {
// Bumped by hand when the save format or content format changes incompatibly.
extern const char* const kGameVersion;
const char* const kGameVersion = "0.1.0";
}  // namespace lotmerge
