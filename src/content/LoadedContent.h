#pragma once
// The content set the running game was started with, for scene objects whose authored fields
// name content records (the level spawner's level list). Set by the application before its
// scene is built and cleared when it stops; null otherwise. Main thread.

namespace lotmerge::Content {

class ContentSet;

class LoadedContent {
public:
    LoadedContent() = delete;

    static const ContentSet* Current() { return _current; }
    static void SetCurrent(const ContentSet* content) { _current = content; }

private:
    static inline const ContentSet* _current = nullptr;
};

}  // namespace lotmerge::Content
