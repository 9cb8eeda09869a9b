#include "customers/forms/customer_filters.h"

namespace nv {

combo& classChoice(stdforms& form, const QString& field, const QString& caption) {
    return form.choice(field, caption).from("ckind", "ckindno", "ckindno");
}

combo& jobChoice(stdforms& form, const QString& field) {
    return form.choice(field, "行  業  別").from("job", "jobname", "line_no");
}

combo& titleChoice(stdforms& form, const QString& field) {
    return form.choice(field, "職        稱").from("posin", "posiname", "line_no");
}

combo& districtChoice(stdforms& form, const QString& field) {
    return form.choice(field, "區        別").from("ctmarea", "areaname", "areano", "areano");
}

combo& postalCodeChoice(stdforms& form, const QString& field) {
    return form.choice(field, "郵遞區號").from("ctmarea", "areano", "areano", "areaname");
}

RemarkFilters::RemarkFilters(stdforms& form, const std::array<int, remarkCount>& numbers) {
    for (int remark = 0; remark < remarkCount; ++remark)
        boxes_[remark] = &form.box(remarkField(remark) + " C(20)", remarkCaption(form.settings(), remark))
                              .named(QString("getkey%1").arg(numbers[remark]));
}

void RemarkFilters::layOut(Panel& panel) const {
    panel.row(*boxes_[0], *boxes_[1]).row(*boxes_[2], *boxes_[3]);
}

void RemarkFilters::layOutStacked(Panel& panel) const {
    for (Entry* box : boxes_)
        panel.row(*box);
}

std::array<QString, remarkCount> RemarkFilters::texts() const {
    std::array<QString, remarkCount> texts;
    std::ranges::transform(boxes_, texts.begin(), &Entry::text);
    return texts;
}

} // namespace nv
