// station-worker FOLDER STATION SEED: a clerk at workstation STATION of the office in FOLDER, who enters customers,
// fee slips for them and payments of what they owe, through the real forms, until the file FOLDER/stop appears. Each
// save that the program reports as done is written at once to FOLDER/journal-STATION.txt, so that whoever kills this
// process can tell afterwards what must be stored.

#include "support/clerk.h"

#include <QApplication>
#include <QFile>

#include <random>

namespace nv::test {
namespace {

class Worker {
public:
    Worker(const QString& folder, int station, unsigned seed)
        : folder_(folder), prefix_(QString("站%1-").arg(station)), dice_(seed), office_(folder), clerk_(office_),
          journal_(folder + QString("/journal-%1.txt").arg(station)) {
        if (!journal_.open(QIODevice::Append | QIODevice::Unbuffered))
            throw Error("cannot write " + journal_.fileName());
    }

    void work() {
        try {
            loop();
        } catch (const std::exception& failure) {
            throw Error(QString::fromUtf8(failure.what()) + " Messages: " + office_.messages().join(" | "));
        }
    }

private:
    void loop() {
        while (!QFile::exists(folder_ + "/stop")) {
            const int choice = std::uniform_int_distribution(0, 9)(dice_);
            const QStringList customers = mine("select ctmno from ctm where ctmname like ? order by ctmno");
            if (customers.size() < 2 || choice < 3)
                addCustomer();
            else if (choice < 6)
                addCharge(pick(customers));
            else if (const QStringList owing = mine("select distinct chargei.ctmno from chargei join ctm using (ctmno)"
                                                    " where ctmname like ? and clsmark <> 1");
                     !owing.isEmpty())
                pay(pick(owing));
        }
    }

    QStringList mine(const QString& sql) {
        QStringList codes;
        for (const Row& row : office_.store().select(sql, {prefix_ + "%"}))
            codes << row.at(0).text().trimmed();
        return codes;
    }

    QString pick(const QStringList& codes) {
        return codes.at(std::uniform_int_distribution<int>(0, codes.size() - 1)(dice_));
    }

    /// Saves what the form holds with F3, and records it when no failure was shown and the form left its edit mode.
    void save(Window& form, const QString& key, const QString& what) {
        office_.fakes().dialogs.shown.clear();
        form.key(Qt::Key_F3);
        const auto& shown = office_.fakes().dialogs.shown;
        const bool failed = std::ranges::any_of(shown, [](const Message& message) {
            return message.icon == Message::Icon::Stop || message.text.contains("不成功");
        });
        if (!failed && !form.isUsable("savebtn"))
            journal_.write((what + ' ' + form.text(key).trimmed() + '\n').toUtf8());
        else if (form.isUsable("abortbtn"))
            form.key(Qt::Key_F4);
        form.press("closebtn");
    }

    /// A name that no customer has yet: a name that another has opens the list of those of that name.
    QString name() { return prefix_ + QString("%1-%2").arg(QCoreApplication::applicationPid()).arg(++added_); }

    void addCustomer() {
        auto form = clerk_.open("ctm").press("newbtn").type("ctmname", name());
        save(form, "ctmno", "ctm");
    }

    void addCharge(const QString& customer) {
        const int amount = std::uniform_int_distribution(1, 50)(dice_) * 100;
        auto form = clerk_.open("charge").press("newbtn").type("ctmno", customer).key(Qt::Key_Tab);
        form.typeCell(0, "itemno", "A01").typeCell(0, "amount", QString::number(amount));
        form.typeCell(0, "exdate", "0114.03.15");
        save(form, "tradeno", "charge");
    }

    void pay(const QString& customer) {
        const Decimal owed = office_.store()
                                 .select("select coalesce(sum(amount - payamo), 0) as owed from chargei"
                                         " where ctmno = ? and clsmark <> 1",
                                         {customer})
                                 .at(0)
                                 .number("owed");
        if (owed <= 0)
            return;
        const qint64 most = owed.rounded(0).toInteger();
        const qint64 cash = std::uniform_int_distribution<qint64>(1, most)(dice_);
        auto form = clerk_.open("paycharge").press("newbtn").type("ctmno", customer).key(Qt::Key_Tab);
        form.type("cashpay", QString::number(cash)).key(Qt::Key_Tab).click("帶入資料");
        clerk_.window("getcharge")
            .type("pchoice_x1.xbeginno", "0114.01.01")
            .type("pchoice_x1.xendno", "0114.12.31")
            .press("okbtn");
        form.click("自動沖帳");
        save(form, "cashino", "pay");
    }

    QString folder_;
    QString prefix_;
    std::mt19937 dice_;
    Office office_;
    Clerk clerk_;
    QFile journal_;
    int added_ = 0;
};

} // namespace
} // namespace nv::test

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    try {
        nv::test::Worker(arguments.at(1), arguments.at(2).toInt(), arguments.at(3).toUInt()).work();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
