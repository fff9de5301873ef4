#pragma once
// Raise shortcuts for hub channels: Fire(Hub::DayComplete), Fire(Hub::SoundDisabled, true).

#include <type_traits>

#include "platform/rx/Subject.h"

namespace lotmerge::SignalsFramework {

struct SignalExt {
    SignalExt() = delete;

    // Raises the unit value on a channel without payload.
    static void Fire(rx::Subject<rx::Unit>& channel) { channel.OnNext(rx::Unit{}); }

    // Raises `value`; the value converts to the channel's type (Fire(SoftCurrencyChanged, 5)).
    template <typename T>
    static void Fire(rx::Subject<T>& channel, const std::type_identity_t<T>& value) {
        channel.OnNext(value);
    }
};

}  // namespace lotmerge::SignalsFramework
