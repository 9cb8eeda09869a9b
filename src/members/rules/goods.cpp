/*
 * Holds the naming rules for photo fields and dealer prices, and the copying of one goods item
 * into another.
 */
#include "members/rules/goods.h"

#include "core/settings.h"
#include "platform/store/store.h"

namespace nv {

QString photoField(int photo) {
    return photo == 0 ? QString("photopath") : QString("picpath%1").arg(photo);
}

// Tries the names that `photoField` gives for 0 to 7, ignoring case, so the two functions cannot
// disagree.
bool isPhotoField(const QString& field) {
    for (int photo = 0; photo < photoCount; ++photo)
        if (field.compare(photoField(photo), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// `level` must be 1 to 5, as it indexes the setting names directly; a blank setting for level 3
// gives "盤商價3".
QString dealerPriceName(const Settings& settings, int level) {
    const QString name = settings.text(setting::dealerPriceNames[level - 1]).trimmed();
    return name.isEmpty() ? QString("盤商價%1").arg(level) : name;
}

// `goodno` and the photo fields are not in the list, so a copy keeps its own code and pictures.
const QStringList& copiedGoodsFields() {
    static const QStringList fields{"goodname", "spec",   "kindno", "unit",      "punit1",  "punit2", "gw",
                                    "gwunit",   "pquan1", "pquan2", "listprice", "safeqty", "stocks", "cost",
                                    "desc2",    "model",  "size1",  "gbarcode",  "sgoodno"};
    return fields;
}

void copyGoods(Store& store, const QString& source, Row& target) {
    const auto found = store.find("goods", "goodno", source);
    for (const QString& field : found ? copiedGoodsFields() : QStringList())
        target.set(field, (*found)[field]);
}

} // namespace nv
