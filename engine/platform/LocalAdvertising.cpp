/*
 * Plays the part of an advert service inside the program: adverts load after a delay on a clock
 * driven by engine frames, are shown one at a time and raise their events from a worker thread.
 * LoadAd hooks the clock to the current engine and queues a timer; when the timer fires, the
 * advert changes state and its event goes to the Deliverer. Show fills the shared showing record
 * and leaves callbacks in Impl, which Close, LeaveApplication and the frame tick run later. Only
 * the Deliverer's queue has a lock; the clock, timers and showing record have none.
 */
#include "engine/platform/LocalAdvertising.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A load goes from Idle through Loading to Loaded, or back to Idle when it fails. Show needs
// Loaded, and closing returns the advert to Idle, so it must be loaded again before the next Show.
enum class LoadState { Idle, Loading, Loaded, Shown };

// Raises events on one thread of its own, in the order they were handed over.
class Deliverer {
public:
    Deliverer() : _thread([this] { Work(); }) {}
    // The flag is set under the lock so the worker cannot miss it between testing its condition
    // and going to sleep. Events still queued are dropped, but one being raised is finished before
    // join returns.
    ~Deliverer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _thread.join();
    }

    void Post(std::function<void()> raise) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(raise));
            ++_inFlight;
        }
        _wake.notify_all();
    }
    // Returns false on timeout. A handler that calls this waits for itself, because its own event
    // still counts as in flight.
    bool WaitIdle(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(_mutex);
        return _idle.wait_for(lock, timeout, [this] { return _inFlight == 0; });
    }

private:
    void Work() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            std::function<void()> raise = std::move(_queue.front());
            _queue.pop_front();
            // Raised without the lock, so a handler may cause further Post calls without deadlock.
            lock.unlock();
            raise();
            lock.lock();
            // Counted down only after the handlers return; an empty queue alone would not show
            // that the last event is finished.
            --_inFlight;
            _idle.notify_all();
        }
    }

    // Mutable, as is _idle, because the const WaitIdle locks and waits.
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    mutable std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    // Events queued plus the one being raised.
    std::size_t _inFlight = 0;
    bool _stopping = false;
    // Declared last, so the thread starts only once the members it uses are constructed.
    std::thread _thread;
};

} // namespace

struct LocalAdvertising::Impl {
    Deliverer deliverer;
    double now = 0.0;
    // Reset leaves this alone, so a showing in a later run does not repeat an earlier serial.
    uint64_t nextSerial = 1;
    struct Timer {
        // In seconds on the clock kept in now, not wall time.
        double due = 0.0;
        std::function<void()> fire;
    };
    std::vector<Timer> timers;
    // The frame hook holds the strong reference, so this expires when the hook is destroyed.
    std::weak_ptr<const void> hookToken;
    std::mt19937 random{0};
    std::set<std::string> videoUnits;
    std::shared_ptr<RewardBasedVideoAd> video;
    // What is on the screen, kept alive until it closes.
    std::shared_ptr<void> showingAd;
    std::function<void()> closeShown;
    std::function<void()> leaveShown;
    // Runs once when secondsLeft reaches zero; closing the advert first discards it.
    std::function<void()> countdownDone;
};

namespace {

// Of the four equally likely draws two fill, one fails and one never ends.
LocalAdvertising::Fill DrawFill(std::mt19937& random) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
    case 1: return LocalAdvertising::Fill::Always;
    case 2: return LocalAdvertising::Fill::Fail;
    default: return LocalAdvertising::Fill::Never;
    }
}

// One load of either advert kind: after the load time, marks it loaded or raises the failure.
template <class Ad>
void StartLoad(LocalAdvertising& service, LocalAdvertising::Impl& impl, const std::shared_ptr<Ad>& ad,
               const std::string& unitId, const AdRequest& request, std::vector<LocalAdvertising::LoadRecord>& loads) {
    LoadState& state = ad->state;
    // Every level scene asks again; the record keeps the recent requests only.
    if (loads.size() >= 256) loads.erase(loads.begin());
    // Recorded before the state is looked at, so requests that start no load are counted too.
    loads.push_back({unitId, request.testDevices().size()});
    // A load that never ends gives way to a new request, which follows the behaviour of its time.
    if ((state == LoadState::Loading && !ad->stalled) || state == LoadState::Loaded) return;
    // Behaviour and message are taken now, so a later SetBehaviour does not change a load already
    // under way.
    LocalAdvertising::Fill fill = service.behaviour().fill;
    if (fill == LocalAdvertising::Fill::Random) fill = DrawFill(impl.random);
    state = LoadState::Loading;
    ad->stalled = fill == LocalAdvertising::Fill::Never;
    // No timer is queued, so the advert stays in Loading until another request replaces this one.
    if (ad->stalled) return;
    // Weak, so a pending timer does not keep alive an advert the game has let go; such a load ends
    // without an event.
    const std::weak_ptr<Ad> weak = ad;
    const std::string message = service.behaviour().message;
    impl.timers.push_back({impl.now + LocalAdvertising::kLoadSeconds, [&impl, weak, fill, message] {
                               std::shared_ptr<Ad> live = weak.lock();
                               if (!live || live->destroyed) return;
                               if (fill == LocalAdvertising::Fill::Fail) {
                                   live->state = LoadState::Idle;
                                   impl.deliverer.Post([live, message] { live->RaiseFailed(message); });
                               } else {
                                   // The state changes before the event is posted, so a handler
                                   // for the loaded event already finds IsLoaded true.
                                   live->state = LoadState::Loaded;
                                   impl.deliverer.Post([live] { live->RaiseLoaded(); });
                               }
                           }});
}

} // namespace

// The rewarded video, one object that the service keeps and reuses across runs. LoadAd and Show
// call shared_from_this, so it must be owned by a shared_ptr.
class LocalRewardedVideo : public RewardBasedVideoAd, public std::enable_shared_from_this<LocalRewardedVideo> {
public:
    LocalRewardedVideo(LocalAdvertising& service, LocalAdvertising::Impl& impl) : _service(service), _impl(impl) {}

    void LoadAd(const AdRequest& request, const std::string& unitId) override;
    bool IsLoaded() const override { return state == LoadState::Loaded; }
    void Show() override;

    void RaiseLoaded() { OnAdLoaded.Raise(); }
    void RaiseFailed(const std::string& message) { OnAdFailedToLoad.Raise(message); }
    // The object outlives a run, so Reset uses this to keep the next run's events from reaching
    // old handlers.
    void ClearHandlers() {
        OnAdLoaded.Clear();
        OnAdFailedToLoad.Clear();
        OnAdOpening.Clear();
        OnAdStarted.Clear();
        OnAdRewarded.Clear();
        OnAdClosed.Clear();
        OnAdLeavingApplication.Clear();
    }

    LoadState state = LoadState::Idle;
    bool stalled = false;
    // Read by the worker thread too.
    std::atomic<bool> destroyed = false;
    // Points to the service's request record. The service sets it when handing out the advert, and
    // LoadAd dereferences it unchecked.
    std::vector<LocalAdvertising::LoadRecord>* loads = nullptr;

private:
    LocalAdvertising& _service;
    LocalAdvertising::Impl& _impl;
};

// An interstitial for one unit, still or video as decided at creation. Unlike the rewarded video
// it can be destroyed for good: LoadAd then does nothing, and a pending timer or queued event
// checks the flag and stays silent.
class LocalInterstitial : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(LocalAdvertising& service, LocalAdvertising::Impl& impl, std::string unitId, bool video)
        : _service(service), _impl(impl), _unitId(std::move(unitId)), _video(video) {}

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return state == LoadState::Loaded && !destroyed; }
    void Show() override;
    void Destroy() override {
        destroyed = true;
        state = LoadState::Idle;
    }

    // The game learns of an interstitial's load by asking IsLoaded; no event is raised.
    void RaiseLoaded() {}
    void RaiseFailed(const std::string&) {}

    LoadState state = LoadState::Idle;
    bool stalled = false;
    // Read by the worker thread too.
    std::atomic<bool> destroyed = false;
    std::vector<LocalAdvertising::LoadRecord>* loads = nullptr;

private:
    LocalAdvertising& _service;
    LocalAdvertising::Impl& _impl;
    std::string _unitId;
    bool _video = false;
};

namespace {

// Advances the service's clock on every frame of the engine that runs now.
void EnsureHooked(LocalAdvertising::Impl& impl, const std::function<void(float)>& tick) {
    if (!impl.hookToken.expired()) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    auto token = std::make_shared<int>(0);
    impl.hookToken = token;
    engine->AddFrameHook([token, tick](float deltaTime) { tick(deltaTime); });
}

} // namespace

// Returns nullopt and fills error, when given, for text that matches no form.
std::optional<LocalAdvertising::Behaviour> LocalAdvertising::ParseBehaviour(std::string_view text, std::string* error) {
    Behaviour b;
    if (text == "filled") return b;
    if (text == "never") {
        b.fill = Fill::Never;
        return b;
    }
    if (text == "fail" || text.starts_with("fail:")) {
        b.fill = Fill::Fail;
        // Both "fail" and "fail:" keep the default message; "fail:no network" sets "no network".
        if (text.size() > 5) b.message = std::string(text.substr(5));
        return b;
    }
    if (text.starts_with("random:")) {
        const std::string_view digits = text.substr(7);
        uint32_t seed = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
        // The whole rest must be a number that fits 32 bits: "random:7" passes, while "random:",
        // "random:7x" and "random:4294967296" are refused.
        if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
            b.fill = Fill::Random;
            b.seed = seed;
            return b;
        }
    }
    if (error) *error = "the adverts are filled, never, fail[:MESSAGE] or random:SEED, not " + std::string(text);
    return std::nullopt;
}

LocalAdvertising& LocalAdvertising::Shared() {
    // Never destroyed: its worker may still be raising when static objects go at exit.
    static LocalAdvertising* service = [] {
        auto* s = new LocalAdvertising();
        // The registered function calls Shared() itself, so it must not run before this
        // initialiser has returned.
        ClassState::Register([] { Shared().Reset(); });
        return s;
    }();
    return *service;
}

LocalAdvertising::LocalAdvertising() : _impl(std::make_unique<Impl>()) {}

LocalAdvertising::~LocalAdvertising() = default;

void LocalAdvertising::SetBehaviour(Behaviour behaviour) {
    _behaviour = std::move(behaviour);
    // Seeding here restarts the sequence, so the same seed and order of loads give the same fills.
    _impl->random.seed(_behaviour.seed);
}

void LocalAdvertising::SetVideoInterstitialUnit(std::string unitId) { _impl->videoUnits.insert(std::move(unitId)); }

void LocalAdvertising::Initialize(const std::string& appId) { _appId = appId; }

std::shared_ptr<RewardBasedVideoAd> LocalAdvertising::RewardBasedVideo() {
    // Made on first request and then kept, so every caller shares one video and its handlers.
    if (!_impl->video) _impl->video = std::make_shared<LocalRewardedVideo>(*this, *_impl);
    static_cast<LocalRewardedVideo&>(*_impl->video).loads = &_loads;
    return _impl->video;
}

std::shared_ptr<InterstitialAd> LocalAdvertising::CreateInterstitial(const std::string& unitId) {
    // Looked up once, so SetVideoInterstitialUnit must come before the interstitial is created.
    const bool video = _impl->videoUnits.count(unitId) > 0;
    auto ad = std::make_shared<LocalInterstitial>(*this, *_impl, unitId, video);
    ad->loads = &_loads;
    return ad;
}

bool LocalAdvertising::WaitForDeliveries(std::chrono::milliseconds timeout) const {
    return _impl->deliverer.WaitIdle(timeout);
}

// Returns the service to its starting state for another run, keeping the video object but emptying
// it.
void LocalAdvertising::Reset() {
    // Events already with the worker finish first, so none reaches the next run's handlers.
    _impl->deliverer.WaitIdle(std::chrono::seconds(5));
    if (_impl->video) {
        auto& video = static_cast<LocalRewardedVideo&>(*_impl->video);
        video.ClearHandlers();
        // The timers are cleared below, so a video left in Loading would refuse later requests
        // with nothing to end its load.
        video.state = LoadState::Idle;
        video.stalled = false;
    }
    _impl->timers.clear();
    _impl->showingAd.reset();
    _impl->closeShown = nullptr;
    _impl->leaveShown = nullptr;
    _impl->countdownDone = nullptr;
    _impl->videoUnits.clear();
    _impl->hookToken.reset();
    _impl->now = 0.0;
    _shown = {};
    _appId.clear();
    _loads.clear();
    SetBehaviour({});
}

void LocalAdvertising::Close() {
    // A video interstitial cannot be closed until its countdown has run out.
    if (_shown.kind == Kind::None || !_shown.canClose) return;
    // Taken out first, so the showing is fully cleared before the callback runs. The callback
    // holds its own reference to the advert, which survives the reset of showingAd.
    std::function<void()> close = std::move(_impl->closeShown);
    _shown = {};
    _impl->showingAd.reset();
    _impl->closeShown = nullptr;
    _impl->leaveShown = nullptr;
    _impl->countdownDone = nullptr;
    if (close) close();
}

void LocalAdvertising::LeaveApplication() {
    // Only the rewarded video sets this; with an interstitial or nothing on screen the call has no
    // effect.
    if (_impl->leaveShown) _impl->leaveShown();
}

namespace {

// One frame: moves the clock, fires the loads that are due, then runs down the countdown of the
// advert on screen.
void Tick(LocalAdvertising::Impl& impl, LocalAdvertising::Showing& shown, float deltaTime) {
    impl.now += deltaTime;
    // Timers may add timers; the new ones wait for a later frame.
    std::vector<LocalAdvertising::Impl::Timer> due;
    // Waiting timers go to the front and due ones to the back, each group keeping its order. At
    // now = 1.0, dues of 0.5, 2.0 and 1.0 leave 2.0 waiting and fire 0.5, then 1.0. The small
    // tolerance keeps rounding in the summed frame times from delaying a timer by a frame.
    auto split = std::stable_partition(impl.timers.begin(), impl.timers.end(),
                                       [&](const auto& t) { return t.due > impl.now + 1e-9; });
    std::move(split, impl.timers.end(), std::back_inserter(due));
    impl.timers.erase(split, impl.timers.end());
    for (auto& timer : due) timer.fire();
    if (shown.kind != LocalAdvertising::Kind::None && shown.secondsLeft > 0.0) {
        shown.secondsLeft = std::max(0.0, shown.secondsLeft - deltaTime);
        if (shown.secondsLeft <= 1e-9) {
            shown.secondsLeft = 0.0;
            // Emptied before the call, so the callback runs once per showing.
            if (impl.countdownDone) std::exchange(impl.countdownDone, nullptr)();
        }
    }
}

std::function<void(float)> Ticker(LocalAdvertising& service, LocalAdvertising::Impl& impl,
                                  LocalAdvertising::Showing& shown) {
    (void)service;
    // Holds references into the service, which must therefore outlive the engine's hook.
    return [&impl, &shown](float deltaTime) { Tick(impl, shown, deltaTime); };
}

} // namespace

// ---- the rewarded video ------------------------------------------------------------------

void LocalRewardedVideo::LoadAd(const AdRequest& request, const std::string& unitId) {
    EnsureHooked(_impl, Ticker(_service, _impl, _service.ShownRef()));
    StartLoad(_service, _impl, shared_from_this(), unitId, request, *loads);
}

void LocalRewardedVideo::Show() {
    // The showing record is shared by both advert kinds, so nothing can open over another advert.
    if (state != LoadState::Loaded || _service.Shown().kind != LocalAdvertising::Kind::None) return;
    state = LoadState::Shown;
    auto self = shared_from_this();
    auto& shown = _service.ShownRef();
    // Closable from the start, with the reward not yet earned.
    shown = {LocalAdvertising::Kind::RewardedVideo, LocalAdvertising::kRewardedSeconds, true, false, _impl.nextSerial++};
    _impl.showingAd = self;
    _impl.closeShown = [this, self] {
        state = LoadState::Idle;
        _impl.deliverer.Post([self] { self->OnAdClosed.Raise(); });
    };
    _impl.leaveShown = [this, self] { _impl.deliverer.Post([self] { self->OnAdLeavingApplication.Raise(); }); };
    // Reached only if the video is still open when the countdown ends; closing earlier means no
    // reward. The advert then stays on screen until Close.
    _impl.countdownDone = [this, self] {
        _service.ShownRef().rewarded = true;
        _impl.deliverer.Post([self] { self->OnAdRewarded.Raise(AdReward{"coins", 10.0}); });
    };
    // Posted as one job, so no other event comes between opening and started.
    _impl.deliverer.Post([self] {
        self->OnAdOpening.Raise();
        self->OnAdStarted.Raise();
    });
}

// ---- the interstitials ----------------------------------------------------------------------

void LocalInterstitial::LoadAd(const AdRequest& request) {
    if (destroyed) return;
    EnsureHooked(_impl, Ticker(_service, _impl, _service.ShownRef()));
    StartLoad(_service, _impl, shared_from_this(), _unitId, request, *loads);
}

void LocalInterstitial::Show() {
    if (!IsLoaded() || _service.Shown().kind != LocalAdvertising::Kind::None) return;
    state = LoadState::Shown;
    auto self = shared_from_this();
    auto& shown = _service.ShownRef();
    // A still interstitial has no countdown and can be closed at once; a video one starts locked.
    shown = {_video ? LocalAdvertising::Kind::InterstitialVideo : LocalAdvertising::Kind::Interstitial,
             _video ? LocalAdvertising::kVideoInterstitialSeconds : 0.0, !_video, false, _impl.nextSerial++};
    _impl.showingAd = self;
    _impl.closeShown = [this, self] {
        state = LoadState::Idle;
        // Checked here and again on the worker, because Destroy may be called while the event
        // waits in the queue.
        if (destroyed) return;
        _impl.deliverer.Post([self] {
            if (!self->destroyed) self->OnAdClosed.Raise();
        });
    };
    _impl.leaveShown = nullptr;
    // Capturing this alone is enough: showingAd keeps the advert alive until Close or Reset, and
    // both also drop this callback.
    if (_video) _impl.countdownDone = [this] { _service.ShownRef().canClose = true; };
    _impl.deliverer.Post([self] {
        if (!self->destroyed) self->OnAdOpening.Raise();
    });
}

} // namespace engine
