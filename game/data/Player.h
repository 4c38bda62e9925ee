#pragma once

// The player: coins, the tutorial flag and the counters that outlive a run.
class Player {
public:
    // Skips the automatic saves while true.
    bool Debug_Mode = false;
    int Coins = 0;
    bool isTutorialModeDone = false;
    // Presses of the next-level button, counted for interstitial adverts.
    int showInterstitial = 0;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("Debug_Mode", r.Debug_Mode...);
        v("Coins", r.Coins...);
        v("isTutorialModeDone", r.isTutorialModeDone...);
        v("showInterstitial", r.showInterstitial...);
    }
};
