/*
 * Gives screens shared helpers for fading, root visibility, clicks and texts, counts showings by
 * screen name, and fills numbers into text formats. The helpers look up their reference at each
 * call and do nothing when it is empty, so a screen works without the optional parts.
 */
#include "ui/ScreenBase.h"

#include "platform/scene/FieldReader.h"
#include "ui/StringCache.h"

namespace lotmerge::UI {

// Names and _counts share their index. An unlisted name reads as 0 here and is ignored by
// CountShown, so a new screen needs an entry in Names to be counted.
std::uint64_t ScreenCounts::Shown(std::string_view screen) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == screen) return _counts[i];
    return 0;
}

void ScreenCounts::CountShown(std::string_view screen) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == screen) ++_counts[i];
}

void ScreenBase::DoA() {
    if (Tweening::ABTweener* fader = _fadeTweener.Get()) fader->DoA();
}

void ScreenBase::DoB() {
    if (Tweening::ABTweener* fader = _fadeTweener.Get()) fader->DoB();
}

void ScreenBase::ForceA() {
    if (Tweening::ABTweener* fader = _fadeTweener.Get()) fader->ForceA();
}

void ScreenBase::SetRootActive(bool active) {
    if (scene::SceneObject* root = _root.Get()) root->SetActive(active);
}

void ScreenBase::OnClick(const scene::Ref<canvas::Button>& button, std::function<void()> handler) {
    if (canvas::Button* b = button.Get()) Disposables().Add(b->AddListener(std::move(handler)));
}

void ScreenBase::SetText(const scene::Ref<canvas::Text>& text, std::string value) {
    if (canvas::Text* t = text.Get()) t->SetText(std::move(value));
}

void ScreenBase::SetInteractable(const scene::Ref<canvas::Button>& button, bool interactable) {
    if (canvas::Button* b = button.Get()) b->SetInteractable(interactable);
}

void ScreenBase::ReadScreenFields(scene::FieldReader& f) {
    f.Read("root", _root);
    f.Read("fadeTweener", _fadeTweener);
    f.Read("softCurrencyPanel", _softCurrencyPanel);
}

std::string FormatNumber(std::string_view format, std::int64_t value) {
    std::string out(format);
    const std::size_t at = out.find("{0}");
    // The 3 is the length of "{0}": "Day {0}" with 7 becomes "Day 7". A format without the
    // placeholder comes back unchanged.
    if (at != std::string::npos) out.replace(at, 3, StringCache::GetString(value));
    return out;
}

}  // namespace lotmerge::UI
