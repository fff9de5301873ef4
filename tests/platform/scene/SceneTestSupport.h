/*
 * Lets order tests read the sequence of calls across several components from one list, with
 * entries such as "R.Update".
 */
#pragma once
// A component that writes its lifecycle calls into a shared journal, for order tests.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    // The component registry creates instances without arguments. The tag then comes from the
    // template's fields, and the journal has to be set afterwards.
    Recorder() = default;
    Recorder(Journal* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

    void ReadFields(FieldReader& f) override { f.Read("tag", _tag); }
    void SetJournal(Journal* journal) { _journal = journal; }
    const std::string& Tag() const { return _tag; }
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        Note("Update");
    }
    void LateUpdate(float) override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Without a journal nothing is recorded, so a Recorder can also serve as a plain component.
    // The journal is borrowed and must outlive it.
    void Note(const char* what) {
        if (_journal) _journal->push_back(_tag + "." + what);
    }

private:
    Journal* _journal = nullptr;
    std::string _tag;
};

}  // namespace lotmerge::scene::testing
