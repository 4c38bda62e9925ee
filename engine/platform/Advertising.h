#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A list of handlers an outside service calls, possibly from its own thread. Subscribing and raising
// are safe from any thread; a handler removed while the event is being raised may still get that one
// call, so handlers must not assume their owner is alive.
template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        std::lock_guard lock(_mutex);
        const int id = _nextId++;
        _handlers.emplace(id, std::move(handler));
        return id;
    }
    void Unsubscribe(int id) {
        std::lock_guard lock(_mutex);
        _handlers.erase(id);
    }
    void Raise(Args... args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(_mutex);
            for (const auto& [id, handler] : _handlers) handlers.push_back(handler);
        }
        for (const Handler& handler : handlers) handler(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _handlers.clear();
    }

private:
    mutable std::mutex _mutex;
    std::map<int, Handler> _handlers;
    int _nextId = 1;
};

// What an advert request carries: the devices that must get test adverts.
class AdRequest {
public:
    AdRequest& AddTestDevice(std::string id) {
        _testDevices.push_back(std::move(id));
        return *this;
    }
    const std::vector<std::string>& testDevices() const { return _testDevices; }

private:
    std::vector<std::string> _testDevices;
};

// What a rewarded video pays, as the service reports it.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// The one rewarded-video object of an advertising service.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;

    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    ServiceEvent<> OnAdLoaded;
    ServiceEvent<std::string> OnAdFailedToLoad;
    ServiceEvent<> OnAdOpening;
    ServiceEvent<> OnAdStarted;
    ServiceEvent<AdReward> OnAdRewarded;
    ServiceEvent<> OnAdClosed;
    ServiceEvent<> OnAdLeavingApplication;
};

// One full-screen advert between screens; shown at most once, then destroyed and replaced.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Nothing is loaded, shown or raised for it after this.
    virtual void Destroy() = 0;

    ServiceEvent<> OnAdClosed;
    ServiceEvent<> OnAdOpening;
};

// A mobile advertising service. Its events may arrive on any thread.
class AdvertisingService {
public:
    // The marker a request uses for the service's own simulator.
    static constexpr const char* kSimulator = "SIMULATOR";

    virtual ~AdvertisingService() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;

    // The service in use: the installed one, else the local one.
    static AdvertisingService& Current();
    // Null goes back to the local service.
    static void Install(std::shared_ptr<AdvertisingService> service);
};

} // namespace engine
