/*
 * Sets up an empty order, hands out its keys, group numbers and line numbers, and finds lines by
 * key. Both counters are fields of the header row, apart from the line numbers, which are worked
 * out from the lines present.
 */
#include "touchpanel/rules/order.h"

namespace nv::touch {

namespace {

Row emptyHeader() {
    return Cursor::of({"imaxno N(10,0)", "bmaxno N(10,0)", "taxrate N(6,2)", "taxamount N(16,4)", "taxamount0 N(16,4)"})
        .append();
}

Cursor noLines() {
    return Cursor::of({"line_no N(10,1)",   "pkno N(10,0)",      "bpkno N(10,0)",
                       "goodno C(20)",      "goodname2 C(62)",   "tradeqty N(13,3)",
                       "tradeqty2 N(13,3)", "saleprice N(14,4)", "saleprice2 N(14,4)",
                       "listprice N(14,4)", "cost N(14,4)",      "stax N(14,4)",
                       "discrate N(10,4)",  "gamount N(16,4)",   "okind C(20)",
                       "gnote15 C(20)",     "prodno C(20)",      "rem M",
                       "gnote2 C(60)",      "prtmark N(1,0)",    "smemo C(10)",
                       "sizerem C(60)",     "omemo M",           "orem M",
                       "oaddpri N(14,4)",   "pmemo M",           "pgrem M",
                       "paddpri N(14,4)",   "tsmno C(10)",       "tskno N(10,0)",
                       "tsgno N(10,0)",     "notdis N(1,0)",     "mkdname C(60)"});
}

// Counts up before reading, so a new order starts at 1 and 0 stays free to mean no key.
int advance(Row& header, const char* counter) {
    return header.set(counter, header.integer(counter) + 1).integer(counter);
}

} // namespace

Order::Order() : outp_v(emptyHeader()), opitem_v(noLines()) {}

int Order::takeLineKey() {
    return advance(outp_v, "imaxno");
}

int Order::takeGroupNumber() {
    return advance(outp_v, "bmaxno");
}

// Takes the highest number, not the count: after 1, 2 and 5 comes 6, so a gap left by a removed
// line causes no duplicate.
Row& Order::appendLine() {
    Decimal highest;
    for (const Row& line : opitem_v)
        highest = std::max(highest, line.number("line_no"));
    return opitem_v.append().set("line_no", highest + 1);
}

Row* Order::lineWithKey(int key) {
    const auto found = std::ranges::find_if(opitem_v, [key](const Row& line) { return line.integer("pkno") == key; });
    // The test for 0 keeps a line that has no key yet from being found.
    return key == 0 || found == opitem_v.end() ? nullptr : &*found;
}

void Order::goToLine(int key) {
    if (key == 0 || !opitem_v.locate("pkno", key))
        opitem_v.goBottom();
}

QString kindOf(const Row& line) {
    return line.text("okind").trimmed();
}

// Overwrites `saleprice`, so a discount already taken from it is lost.
void addUpPrice(Row& line) {
    line.set("saleprice", line.number("saleprice2") + line.number("oaddpri") + line.number("paddpri"));
}

} // namespace nv::touch
