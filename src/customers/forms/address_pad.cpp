/*
 * Offers a window for composing an address from picked places and single character keys, and adds
 * the result to an entry of the calling form. The button or its caller goes through
 * appendFromAddressPad, which runs the window by its registered name. Inside, each pick goes
 * through pickPlace, which shows one level of the address tree in a list and takes the chosen row
 * back as one packed text. registerAddressPad must have run before, as both windows are opened by
 * name.
 */
#include "customers/forms/address_pad.h"

#include "classes/forms/list_window.h"
#include "customers/rules/address_tree.h"
#include "platform/values/big5.h"

#include <QLineEdit>

namespace nv {
namespace {

// The level list hands back the three fields in one text.
constexpr int nameBytes = 16;
constexpr int serialBytes = 6;
constexpr int postalCodeBytes = 5;

// Padding gives each field a fixed position: the name has bytes 1 to 16, the serial 17 to 22 and
// the postal code 23 to 27. pickPlace cuts at the same positions, so a change of order or width
// must be made in both.
Value packedPlace(const Row& row) {
    return big5::padded(row.text("name"), nameBytes) + big5::padded(row.text("serno"), serialBytes) +
           big5::padded(row.text("areano"), postalCodeBytes);
}

class getaddr : public stdforms {
public:
    explicit getaddr(const Opening& opening) : stdforms(opening, "地址輸入法"), text_(box("address M")) {
        Panel& pad = body().card();
        pad.line(text_);
        pad.line(button("countybtn", "縣   市", [this] { pickArea({}, county_); }).icon("place"),
                 button("districtbtn", "鄉鎮市區", [this] { pickArea(county_, district_); }).icon("place"),
                 button("roadbtn", "路 村 街", [this] { pickRoad(); }).icon("place"));
        // Each text is one row of keys, with a button for each character.
        for (const QString words :
             {"縣市鄉鎮區村里街路段巷弄號樓室", "一二三四五六七八九十佰仟", "0123456789之零拾萬"}) {
            std::vector<Control*> keys;
            for (const QString word : words)
                keys.push_back(&wordButton(word));
            pad.line(keys, {});
        }
        footer().lineAtRight(okButton([this] { finish(text_.text()); }), cancelButton());
    }

private:
    scmdbtn& wordButton(const QString& word) {
        // The word is captured by value because the button is pressed long after the loop variable
        // is gone.
        scmdbtn& key = button({}, word, [this, word] { compose({}, word); });
        key.widget()->setFixedSize(36, 32);
        return key;
    }

    // Puts text around what is there: `104` before and `中山路` after turn `台北市` into `104台北市中山路`.
    void compose(const QString& before, const QString& after) {
        text_.setValue(before + text_.text().trimmed() + after);
        focusOn(text_);
        // Puts the cursor at the end without selecting, so that typing continues the address
        // instead of replacing it.
        text_.lineEdit()->end(false);
    }

    // The serial kept in `remembered` selects the rows of the next level down. Leaving the list
    // without a choice changes neither it nor the text.
    void pickArea(const QString& parent, QString& remembered) {
        if (const auto area = pickPlace(*this, parent)) {
            remembered = area->serial;
            compose({}, area->name);
        }
    }

    void pickRoad() {
        // The postal code goes in front of the whole address, the road at its end.
        if (const auto road = pickPlace(*this, district_))
            compose(road->postalCode, road->name);
    }

    getkey& text_;
    QString county_; ///< The serials last picked.
    QString district_;
};

} // namespace

std::optional<Place> pickPlace(stdforms& form, const QString& parentSerial) {
    Cursor level = addressLevel(form.store(), parentSerial);
    const QString picked = form.run("seekcity1", {.rows = &level}).value_or("").text();
    if (picked.trimmed().isEmpty())
        return std::nullopt;
    // The serial loses only the blanks on its right, so leading ones stay part of the key. The
    // postal code is not trimmed here.
    return Place{big5::cut(picked, nameBytes).trimmed(),
                 big5::trimmedRight(big5::mid(picked, nameBytes + 1, serialBytes)),
                 big5::mid(picked, nameBytes + serialBytes + 1, postalCodeBytes)};
}

QString appendFromAddressPad(Entry& address) {
    stdforms& form = address.form();
    const QString composed = form.run("getaddr").value_or("").text();
    // When the pad gives nothing, the entry keeps its text, though trimmed.
    address.enter(address.text().trimmed() + composed);
    form.focusOn(address);
    if (auto* box = dynamic_cast<getkey*>(&address))
        box->lineEdit()->end(false);
    return composed;
}

// The button keeps a reference to `address`, which must outlive it. `composed` may be empty;
// otherwise it is called after every use of the pad, with an empty text when nothing was composed.
scmdbtn& addressPadButton(Entry& address, std::function<void(const QString&)> composed) {
    const auto compose = [&address, composed = std::move(composed)] {
        const QString appended = appendFromAddressPad(address);
        if (composed)
            composed(appended);
    };
    return address.form()
        .iconButton(address.name() + "_pad", "place", "按此鈕將出現地址輸入法", compose)
        .enabledWhen([&address] { return address.takesInput(); });
}

void registerAddressPad(Registry& registry) {
    const auto remark = [](const Row& row) { return row.text("scoop").trimmed(); };
    // The names here must match those given to run in appendFromAddressPad and pickPlace.
    registry.add<getaddr>("getaddr");
    registry.add<ListWindow>(
        "seekcity1", ListSetup{.caption = "縣市資料瀏覽",
                               .columns = {{"縣市名稱", "name"},
                                           {.caption = "備註", .field = "scoop", .chars = 36, .compute = remark}},
                               .result = packedPlace});
}

} // namespace nv
