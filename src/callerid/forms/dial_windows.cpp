#include "callerid/forms/dial_windows.h"

#include "callerid/rules/call_server.h"
#include "callerid/rules/callers.h"
#include "classes/forms/stdforms.h"
#include "customers/rules/customer_record.h"
#include "platform/values/big5.h"

#include <QLineEdit>

namespace nv {
namespace {

/// "*" and "#": the number that the leading digits make, one up or down, never below 0.
QString stepped(const QString& number, int step) {
    qint64 value = 0;
    int digits = 0;
    for (const QChar character : number.trimmed()) {
        if (!character.isDigit() || ++digits > 13)
            break;
        value = value * 10 + character.digitValue();
    }
    return QString::number(std::max<qint64>(0, value + step));
}

/// Types numbers, or picks one of a customer's, and asks the call server to dial it.
class phonecall : public stdforms {
public:
    explicit phonecall(const Opening& opening)
        : stdforms(opening, "電話撥號視窗"), numbers_(Cursor::of({"tel C(30)", "rem C(30)"})) {
        setProgramName("stdforms");
        number_ = &box("callid C(30)", "撥出號碼");
        std::vector<Control*> keys;
        for (const QString key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"}) {
            scmdbtn& button = this->button("key" + QString(key == "*"   ? "star"
                                                           : key == "#" ? "hash"
                                                                        : key),
                                           key, [this, key] { press(key); });
            button.widget()->setFixedSize(40, 32);
            keys.push_back(&button);
        }
        const std::vector<Panel*> sides = body().columns({0, 1});
        Panel& pad = sides[0]->card("撥號");
        pad.row(*number_);
        for (std::size_t row = 0; row < 4; ++row)
            pad.line({keys[row * 3], keys[row * 3 + 1], keys[row * 3 + 2]}, {});
        pad.line(button("dialbtn", "撥號", [this] { sendDialRequest(station(), number_->text()); }).icon("phone"));

        Panel& search = sides[1]->card("客戶");
        search.row(box("ctmno C(10)", "代        號"), box("tel C(20)", "電        話"));
        search.row(box("ctmname C(100)", "名　　稱").chars(30));
        search.row(box("addressc C(120)", "公司地址").chars(30));
        search.line(button("findbtn", "查客戶", [this] { findCustomer(); }).icon("search"),
                    button("clearbtn", "清除", [this] { clear(); }));
        grid_ =
            &grid(numbers_)
                 .columns(box("tel", "電話").chars(24))
                 .buttonColumn("撥號", "撥號", [this] { sendDialRequest(station(), numbers_.current().text("tel")); })
                 .withoutRowButtons()
                 .visibleRows(6);
        search.fill(*grid_);
        footer().lineAtRight(closeButton("離開"));
    }

private:
    void opened() override { focusOn(*number_); }
    void Unload() override { station().caller().callFormOpen = false; }

    void press(const QString& key) {
        const QString typed = number_->text().trimmed();
        number_->setValue(key == "*" ? stepped(typed, 1) : key == "#" ? stepped(typed, -1) : typed + key);
        focusOn(*number_);
        if (auto* box = dynamic_cast<getkey*>(number_))
            box->lineEdit()->end(false);
    }

    void findCustomer() {
        Cursor found = findCustomersToCall(store(), big5::padded(entry("ctmno").text(), 10), entry("ctmname").text(),
                                           entry("tel").text(), entry("addressc").text());
        if (found.isEmpty())
            throw Refusal("S查無資料");
        const QString chosen = run("lookctm", {.rows = &found}).value_or("").text();
        const std::optional<Row> customer =
            big5::trimmedRight(chosen).isEmpty() ? std::nullopt : store().find("ctm", "ctmno", chosen);
        if (!customer)
            return;
        number_->setValue(customer->text("motel2"));
        Cursor list = numbersToDial(*customer);
        if (!list.isEmpty())
            numbers_ = std::move(list);
    }

    void clear() {
        for (const char* box : {"ctmno", "ctmname", "tel", "addressc", "callid"})
            entry(box).setValue(QString());
        numbers_.clear();
    }

    Cursor numbers_; ///< The numbers of the customer found last, and those typed.
    Entry* number_;
    xbrowse* grid_;
};

/// The numbers of one customer or member, which its caller hands it, each with a dial button.
class callout : public stdforms {
public:
    explicit callout(const Opening& opening) : stdforms(opening, "電話撥號群組視窗") {
        setProgramName("stdforms");
        setMode(EditMode::Browse);
        if (!request().rows)
            throw Error("電話撥號群組視窗須有號碼");
        Cursor& numbers = *request().rows;
        body().fill(grid(numbers)
                        .columns(box("tel", "電話").chars(24))
                        .buttonColumn("撥號", "撥號",
                                      [this, &numbers] { sendDialRequest(station(), numbers.current().text("tel")); })
                        .withoutRowButtons()
                        .fixedRows()
                        .visibleRows(8));
        footer().lineAtRight(closeButton("離開"));
    }
};

} // namespace

void registerDialWindows(Registry& registry) {
    registry.add<phonecall>("phonecall");
    registry.add<callout>("callout");
}

} // namespace nv
