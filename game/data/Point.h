#pragma once

// One opened mask of the picture: its centre in world coordinates and its width.
class Point {
public:
    Point() = default;
    Point(float x, float y, float z, float size) : pointX(x), pointY(y), pointZ(z), size(size) {}

    float pointX = 0.0f;
    float pointY = 0.0f;
    float pointZ = 0.0f;
    float size = 0.0f;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("pointX", r.pointX...);
        v("pointY", r.pointY...);
        v("pointZ", r.pointZ...);
        v("size", r.size...);
    }
};
