#pragma once

#include "classes/controls/control.h"

namespace nv {

/// The tile of one article for rent, which shows its properties:
///
/// - `pgoodno` and `pgoodname`: the goods;
/// - `pgstatus`: whether they are free;
/// - `pctmno`, `pctmname`, `ptradeno` and `pbedate`: who has them, by which rental, and until when;
/// - `prgb`: the colour of a free tile, as "red,green,blue";
/// - `pshow`: shows the goods alone, and nothing when there are none.
///
/// A click opens `borrowadd` or `retboradd`, which the tile's window provides; their result says whether the goods
/// are free.
class gobj : public ControlOf<gobj> {
public:
    explicit gobj(stdforms& form);

    void refresh() override;
    bool takesClickFocus() const override { return false; }

private:
    class Face;

    void clicked();
    void lend();
    void takeBack();

    Face* face_;
};

} // namespace nv
