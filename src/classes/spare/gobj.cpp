/*
 * Shows one article as a tile and changes it between free and lent when it is clicked. The state
 * is kept in declared properties, which `refresh()` turns into text and colour. A left click on
 * the face goes through the window's `act()` to `clicked()`, which runs one of two windows and
 * writes the outcome back to the properties.
 */
#include "classes/spare/gobj.h"

#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"

#include <QLabel>
#include <QMouseEvent>

namespace nv {

class gobj::Face : public QLabel {
public:
    explicit Face(Action click) : click_(std::move(click)) {
        // `QLabel` would otherwise detect markup by itself and could read a name with angle
        // brackets as rich text.
        setTextFormat(Qt::PlainText);
        setFrameShape(QFrame::StyledPanel);
        setAlignment(Qt::AlignTop);
        setMargin(6);
        // Four lines are the most that `refresh()` writes: number, name, member and last day.
        setFixedSize(theme::widthOf(28), 4 * fontMetrics().lineSpacing() + 16);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            click_();
    }

private:
    Action click_;
};

gobj::gobj(stdforms& form)
    : ControlOf(form, "gobj", {}), face_(new Face([this] { this->form().act([this] { clicked(); }); })) {
    setWidget(face_);
    for (const char* name : {"pgoodno", "pgoodname", "pctmno", "pctmname", "ptradeno"})
        declareProperty(name, "");
    declareProperty("pbedate", Date());
    declareProperty("prgb", "255,255,255");
    declareProperty("pgstatus", true);
    declareProperty("pshow", false);
}

void gobj::refresh() {
    Control::refresh();
    const bool free = property("pgstatus").flag();
    const bool goodsAlone = property("pshow").flag();
    QStringList lines{"貨號:" + property("pgoodno").text(), "貨名:" + property("pgoodname").text()};
    if (!free && !goodsAlone)
        lines << "會員:" + property("pctmno").text() + '/' + property("pctmname").text()
              << "有效止日:" + property("pbedate").date().toString(station().dateFormat());
    face_->setText(goodsAlone && property("pgoodno").isEmpty() ? QString() : lines.join('\n'));

    // A part that is missing or no number counts as 0, and the rest is held to 0 to 255: "300,-5"
    // gives 255, 0, 0.
    const auto part = [&](int index) {
        return std::clamp(property("prgb").text().section(',', index, index).toInt(), 0, 255);
    };
    theme::setBackground(face_, QColor(part(0), part(1), part(2)));
    face_->setAutoFillBackground(free && !goodsAlone);
}

void gobj::clicked() {
    if (!property("pgoodno").isEmpty())
        property("pgstatus").flag() ? lend() : takeBack();
}

void gobj::lend() {
    const Value goods = property("pgoodno");
    // No result counts as still free here and as not returned in `takeBack()`, so closing either
    // window without a result leaves the tile alone.
    if (form().run("borrowadd", {.arguments = {goods, property("pctmno")}}).value_or(true).flag())
        return;
    Store& store = form().store();
    // The highest `rid` comes first, which picks the latest rental row of these goods. Without
    // one, a new row stands in, so that the reads below have fields.
    const Row rental = store.selectFirst("SELECT * FROM britem WHERE goodno = ? ORDER BY rid DESC", {goods})
                           .value_or(store.newRow("britem"));
    putProperty("pgstatus", false);
    putProperty("pctmno", rental["ctmno"]);
    putProperty("ptradeno", rental["tradeno"]);
    putProperty("pbedate", rental["pretdate"]);
    putProperty("pgoodname", store.lookUp("goods", "goodno", goods, "goodname"));
    putProperty("pctmname", store.lookUp("ctm", "ctmno", rental["ctmno"], "ctmname"));
}

void gobj::takeBack() {
    const Values rental{property("pgoodno"), property("pctmno"), property("ptradeno")};
    if (!form().run("retboradd", {.arguments = rental}).value_or(false).flag())
        return;
    putProperty("pgstatus", true);
    for (const char* name : {"pctmno", "pctmname", "ptradeno", "pgoodname"})
        putProperty(name, "");
}

} // namespace nv
