#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What the running application does on the device's behalf: opening a web address in the browser
// or the store. The backend that runs installs how; without one the address is only logged.
class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Only http and https addresses go out; anything else is refused with one error line. True
    // when the address was handed on.
    static bool OpenURL(std::string_view url);
    // The backend's way of opening; an empty one logs the address instead.
    static void SetUrlOpener(UrlOpener opener);
};

} // namespace engine
