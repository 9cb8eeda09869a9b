#pragma once

#include "touchpanel/widgets/card.h"

namespace nv::touch {

enum class Turn { Back, Next };

/// The keys `backbtn` and `nextbtn` of a panel.
class PagingPair : public QWidget {
public:
    PagingPair(const std::function<void(Turn)>& turn, QWidget* parent);

    void setEnglish(bool english);

private:
    Card* backbtn_;
    Card* nextbtn_;
};

} // namespace nv::touch
