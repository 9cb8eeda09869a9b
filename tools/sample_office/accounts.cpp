/*
 * Generates the money side of the sample office by simulating it day by day. Charges, rentals and
 * journal entries are first put into a calendar of planned work, which is then run from the
 * earliest day on. Running work may plan more: a charge plans its payment and a rental its return.
 * The customers have to be in the office beforehand.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

constexpr int chargesPerCustomer = 2;
constexpr int linesPerCharge = 5;

/// Charges, payments, rentals, returns and the journal. They share counters, and one follows from another, so each is
/// planned for its day and they are numbered as the days pass.
class Accounts {
public:
    explicit Accounts(Office& office) : office_(office), dice_(office.dice) {}

    // Nothing is written while planning. The three passes each cover the period on their own, so
    // writing at once would number the records pass by pass instead of by day.
    void addAll() {
        const int charges = chargesPerCustomer * office_.size();
        for (int index = 0; index < charges; ++index) {
            // The index walks through all customers and then starts over. In an office of 100,
            // charges 7 and 107 both go to customer 7, with the habits PaysPart (7 % 7 = 0) and
            // Owes (107 % 7 = 2).
            const Customer& customer = office_.customers[index % office_.size()];
            // The later of the two days is taken, so that nobody is charged before joining. The
            // work keeps a reference to the customer, who must therefore stay in place until the
            // calendar has run.
            plan(std::max(customer.joined, dayOf(index, charges)),
                 [this, &customer, index](Date day) { addCharge(day, customer, habitOf(index)); });
        }
        office_.addOverTheYear(
            8, [this](Office&, Date day, int index) { plan(day, [this, index](Date day) { addRental(day, index); }); });
        office_.addOverTheYear(2, [this](Office&, Date day, int index) {
            plan(day, [this, index](Date day) { addJournalEntry(day, index); });
        });
        // The entry is erased only after its work has returned, so the successor is looked up when
        // newly planned work, even for the same day, is already in the map. Inserting leaves the
        // iterator valid. Work must not plan for a day before its own: the loop doesn't go back,
        // and the entry would stay unrun.
        for (auto next = planned_.begin(); next != planned_.end(); next = planned_.erase(next))
            next->second(next->first);
    }

private:
    // Owes leads to no payment at all. PaysByCheque settles the same amounts as PaysCash and
    // differs only in the paycharge row.
    enum class Habit { PaysCash, PaysByCheque, PaysPart, Owes };

    // Kept until the payment runs, so fee must point at a lasting entry, not at a copy local to
    // addCharge.
    struct Settlement {
        const Item* fee;
        int amount;
    };

    struct Loan {
        const Product* product;
        int lent;
        int returned;
    };

    /// Seven to a round, so that a customer's charges differ in an office of a round size.
    static Habit habitOf(int charge) {
        using enum Habit;
        // Three of the seven owe, two pay cash, one pays by cheque and one pays part. Charge 9
        // gives 9 % 7 = 2, which is Owes.
        constexpr Habit round[] = {PaysPart, PaysCash, Owes, PaysByCheque, Owes, PaysCash, Owes};
        return round[charge % std::size(round)];
    }

    // Several pieces of work may share a day; a multimap keeps equal keys in the order of
    // insertion, so they run in the order planned.
    void plan(Date day, std::function<void(Date)> work) { planned_.emplace(day, std::move(work)); }

    void addCharge(Date day, const Customer& customer, Habit habit) {
        const QString number = office_.nextNumber(numbering::charges);
        // A charge falls due after ten days, except one made on the sample day, which is due at
        // once.
        const Date due = day.addDays(day == sampleDay ? 0 : 10);
        const Date paid = notAfterToday(day.addDays(dice_.below(14)));
        std::vector<Settlement> settled;
        int line = 0, total = 0;
        for (const Item& fee : dice_.runOf(fees, linesPerCharge)) {
            ++line;
            total += fee.amount;
            // One who pays part settles the first line and half of the second.
            const int shareOfPart = line <= 2 ? fee.amount / line : 0;
            // With amounts of 1000 and 501, PaysPart yields 1000 / 1 = 1000 and 501 / 2 = 250,
            // then 0 for the remaining lines.
            const int amount = habit == Habit::Owes ? 0 : habit == Habit::PaysPart ? shareOfPart : fee.amount;
            if (amount > 0)
                settled.push_back({&fee, amount});
            // Only a line paid in full gets clsmark 1, so the half-paid second line of PaysPart
            // keeps 0 although it has an actdate.
            office_.add("chargei", {{"tradeno", number},
                                    {"datadate", day},
                                    {"ctmno", customer.code},
                                    {"line_no", line},
                                    {"itemno", fee.code},
                                    {"amount", fee.amount},
                                    {"exdate", due},
                                    {"rem", fee.name},
                                    {"payamo", amount},
                                    {"actdate", amount > 0 ? paid : Date()},
                                    {"clsmark", amount == fee.amount ? 1 : 0}});
        }
        // Written after the lines because it carries their sum, which counts the full fees
        // whatever has been paid. The year in the text is counted in the ROC calendar, 1911 less
        // than the Gregorian one.
        office_.add("charge",
                    {{"tradeno", number},
                     {"datadate", day},
                     {"ctmno", customer.code},
                     {"tamount", total},
                     {"score", QString("%1 年 %2 月會員費用").arg(day.yearIn(DateFormat::Roc)).arg(day.month())}});
        // All but the customer is captured by value, since number, due and settled are gone by the
        // time the payment runs. Without a settlement no payment or voucher number is used up.
        if (!settled.empty())
            plan(paid, [=, this, &customer](Date day) {
                addPayment(day, customer, number, due, settled, habit == Habit::PaysByCheque);
            });
    }

    void addPayment(Date day, const Customer& customer, const QString& charge, Date due,
                    const std::vector<Settlement>& settled, bool byCheque) {
        // The payment is recorded twice, in paychai and paycharge under its own number and in
        // cashi and cash under a voucher number. The paycharge row links the two through cashno.
        const QString number = office_.nextNumber(numbering::payments);
        const QString voucher = office_.nextNumber(numbering::vouchers);
        int line = 0, total = 0;
        for (const auto& [fee, amount] : settled) {
            total += amount;
            // The line is advanced here and reused by the cashi row below, so the two rows must
            // stay in this order.
            office_.add("paychai", {{"cashino", number},
                                    {"datadate", day},
                                    {"ctmno", customer.code},
                                    {"line_no", ++line},
                                    {"tradeno", charge},
                                    {"itemno", fee->code},
                                    {"exdate", due},
                                    {"tpay", amount}});
            office_.add("cashi", {{"tradeno", voucher},
                                  {"datadate", day},
                                  {"line_no", line},
                                  {"itemno", fee->code},
                                  {"tpricea", amount},
                                  {"ctmno", customer.code}});
        }
        office_.add("cash", {{"tradeno", voucher}, {"datadate", day}, {"tpricea", total}});
        // The total goes into either checkpay or cashpay, and into totpay in both cases.
        Row payment = office_.newRow("paycharge", {{"cashino", number},
                                                   {"datadate", day},
                                                   {"ctmno", customer.code},
                                                   {byCheque ? "checkpay" : "cashpay", total},
                                                   {"totpay", total},
                                                   {"cashno", voucher}});
        // The three cheque dates hang together: pcashdate is cashdate plus the 2 of cashday, hence
        // 30 + 2 = 32 days.
        if (byCheque)
            fill(payment, {{"checkno", dice_.digits("AB#######")},
                           {"paybank", dice_.oneOf(banks)},
                           {"paydate", day},
                           {"cashdate", day.addDays(30)},
                           {"cashday", 2},
                           {"pcashdate", day.addDays(32)}});
        office_.add("paycharge", std::move(payment));
    }

    /// Of every four rentals two come back whole, one in part and one not at all.
    void addRental(Date day, int index) {
        const Customer& customer = office_.customerOn(day);
        const QString number = office_.nextNumber(numbering::rentals);
        const QString voucher = office_.nextNumber(numbering::vouchers);
        const Date expected = day.addDays(7);
        // The goods are expected on the seventh day, but this range reaches to the ninth, so some
        // come back late.
        const Date back = notAfterToday(day.addDays(dice_.between(2, 9)));
        const bool comesBack = index % 4 != 3;
        std::vector<Loan> loans;
        int line = 0, total = 0;
        for (const Product& product : dice_.runOf(products, dice_.between(1, 3))) {
            const int lent = dice_.between(2, 6);
            // A rental that comes back in part returns half, rounded down: of 5 lent, 2. As at
            // least 2 are lent, that is never nothing and never the whole, which the closemark "N"
            // below relies on.
            const int returned = !comesBack ? 0 : index % 4 == 1 ? lent / 2 : lent;
            loans.push_back({&product, lent, returned});
            total += lent * product.rent;
            office_.add("britem", {{"tradeno", number},
                                   {"tradedate", day},
                                   {"ctmno", customer.code},
                                   {"pretdate", expected},
                                   {"goodno", product.code},
                                   {"tradeqty", lent},
                                   {"saleprice", product.rent},
                                   {"desc2", "活動借用"},
                                   {"retqty", returned},
                                   {"retdate", comesBack ? back : Date()},
                                   {"closemark", !comesBack        ? ""
                                                 : returned < lent ? "N"
                                                                   : "Y"}});
            // The full rent is booked on the day of lending, whatever comes back later: 4 pieces
            // at 150 make 600.
            office_.add("cashi", {{"tradeno", voucher},
                                  {"datadate", day},
                                  {"line_no", ++line},
                                  {"itemno", rentalIncome.code},
                                  {"rem", "活動借用"},
                                  {"tpricea", lent * product.rent},
                                  {"ctmno", customer.code},
                                  {"goodno", product.code}});
        }
        office_.add("cash", {{"tradeno", voucher}, {"datadate", day}, {"tpricea", total}});
        office_.add("borrow", {{"tradeno", number},
                               {"tradedate", day},
                               {"ctmno", customer.code},
                               {"pretdate", expected},
                               {"cashno", voucher},
                               {"rem", "歸還時請當面清點。"}});
        // The loans are copied into the work because the vector ends with this call. The return
        // takes its number only on the day it runs.
        if (comesBack)
            plan(back, [=, this, &customer](Date day) { addReturn(day, customer, number, loans); });
    }

    void addReturn(Date day, const Customer& customer, const QString& rental, const std::vector<Loan>& loans) {
        const QString number = office_.nextNumber(numbering::returns);
        office_.add("retbor", {{"tradeno", number}, {"pretdate", day}, {"ctmno", customer.code}, {"otradeno", rental}});
        // Here retqty is what is still out and returqty what came back, whereas retqty in britem
        // is the returned quantity. For 5 lent and 2 returned, this row has 3 and 2, and britem
        // has 2.
        for (const auto& [product, lent, returned] : loans)
            office_.add("retitem", {{"tradeno", number},
                                    {"pretdate", day},
                                    {"ctmno", customer.code},
                                    {"goodno", product->code},
                                    {"tradeqty", lent},
                                    {"retqty", lent - returned},
                                    {"returqty", returned},
                                    {"saleprice", product->rent},
                                    {"desc2", "外觀良好"}});
    }

    /// A voucher that the clerk typed: two are of expenses for each one of income.
    void addJournalEntry(Date day, int index) {
        const QString voucher = office_.nextNumber(numbering::vouchers);
        // Entries 2, 5, 8 and so on are income.
        const bool isIncome = index % 3 == 2;
        // One column name serves both the lines and the heading row, so the total lands on the
        // same side as the amounts it sums.
        const char* side = isIncome ? "tpricea" : "tpriceb";
        int line = 0, total = 0;
        for (const Item& item : isIncome ? dice_.runOf(otherIncome, 1) : dice_.runOf(expenses, dice_.between(1, 3))) {
            // Varies the usual amount between 60 and 140 percent. Multiplying comes first because
            // 73 / 100 alone would be 0 in integers: 500 * 73 / 100 = 365.
            const int amount = item.amount * dice_.between(60, 140) / 100;
            total += amount;
            Row row = office_.newRow("cashi", {{"tradeno", voucher},
                                               {"datadate", day},
                                               {"line_no", ++line},
                                               {"itemno", item.code},
                                               {side, amount},
                                               {"rem", QString("%1 月份%2").arg(day.month()).arg(item.name)}});
            if (isIncome)
                fill(row, {{"ctmno", office_.customerOn(day).code},
                           {"checkno", dice_.digits("CK#######")},
                           {"cashdate", day.addDays(15)},
                           {"paybank", dice_.oneOf(banks)},
                           {"amount", amount}});
            office_.add("cashi", std::move(row));
        }
        office_.add("cash", {{"tradeno", voucher}, {"datadate", day}, {side, total}});
    }

    Office& office_;
    Dice& dice_;
    // Work by the day it falls on; it is handed that day again when it runs.
    std::multimap<Date, std::function<void(Date)>> planned_;
};

} // namespace

// Needs addCustomers to have run, since the charges index the customers up to office.size().
void addAccounts(Office& office) {
    Accounts(office).addAll();
}

} // namespace nv::sample
