/*
 * Checks how a Subject delivers values synchronously, in subscription order, while its observer
 * list is disturbed. Observers throw, dispose themselves or others, or subscribe new ones in the
 * middle of a delivery, and the rest must still hear the right values. The last test uses a view
 * that outlives its subject.
 */
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace lotmerge::rx {
namespace {

TEST(Subject, AThrowingObserverIsLoggedTheOthersHearTheValueAndCleanUpGoesOn) {
    log::CaptureSink sink;
    log::SetConsoleEnabled(false);
    Subject<int> s;
    std::vector<int> heard;
    auto a = s.Subscribe([&](int v) { heard.push_back(v); });
    auto bad = s.Subscribe([](int) { throw std::runtime_error("observer boom"); });
    // An int is not a std::exception, so this observer checks that faults of other types are
    // contained too.
    auto odd = s.Subscribe([](int) { throw 7; });
    auto c = s.Subscribe([&](int v) { heard.push_back(10 * v); });
    EXPECT_NO_THROW(s.OnNext(1));
    EXPECT_NO_THROW(s.OnNext(2));
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2, 20}));
    EXPECT_TRUE(sink.Contains(log::Level::Error, "observer boom"));
    // Two faulty observers times two values gives four entries, so neither was dropped after its
    // first fault.
    EXPECT_EQ(sink.CountAt(log::Level::Error), 4u);
    // Disposed observers are still dropped after the faults.
    for (int i = 0; i < 100; ++i)
        s.Subscribe([](int) {})->Dispose();
    bad->Dispose();
    odd->Dispose();
    // Of 104 subscriptions 102 are disposed. Comparing the stored count as well shows that dead
    // entries are removed and not just skipped.
    EXPECT_EQ(s.StoredObservers(), 2u);
    EXPECT_EQ(s.ObserverCount(), 2u);
}

TEST(Subject, ObserversMayDisposeThemselvesOrOthersDuringDelivery) {
    Subject<int> s;
    std::vector<int> a, b, c;
    DisposablePtr ha, hb, hc;
    ha = s.Subscribe([&](const int& v) {
        a.push_back(v);
        ha->Dispose();
        hb->Dispose();  // later in the same delivery: must not be called
    });
    hb = s.Subscribe([&](const int& v) { b.push_back(v); });
    hc = s.Subscribe([&](const int& v) { c.push_back(v); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(a, (std::vector<int>{1}));
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.ObserverCount(), 1u);
}

TEST(Subject, ObserverAddedDuringDeliveryHearsFromTheNextValue) {
    Subject<int> s;
    std::vector<int> late;
    // The handles are kept in a vector outside the callback so that the inner subscription's
    // handle survives the delivery that created it.
    std::vector<DisposablePtr> keep;
    keep.push_back(s.Subscribe([&](const int& v) {
        if (v == 1) keep.push_back(s.Subscribe([&](const int& w) { late.push_back(w); }));
    }));
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Subject, ObservableViewIsHarmlessAfterTheSubjectIsGone) {
    Observable<int> view;
    DisposablePtr sub;
    std::vector<int> got;
    {
        Subject<int> s;
        view = s.AsObservable();
        sub = view.Subscribe([&](const int& v) { got.push_back(v); });
        s.OnNext(4);
    }
    // Subscribing through the orphaned view still yields a handle that can be disposed, so callers
    // need no special case for a dead subject.
    auto late = view.Subscribe([&](const int& v) { got.push_back(v); });
    sub->Dispose();
    late->Dispose();
    EXPECT_EQ(got, (std::vector<int>{4}));
}

}  // namespace
}  // namespace lotmerge::rx
