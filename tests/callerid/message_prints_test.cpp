#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class MessagePrints : public testing::Test {
protected:
    MessagePrints() {
        office.add("sales", {{"salesno", "S01"}, {"salesname", "陳小華"}});
        message("T1", Date(2025, 6, 2), "翠嶺貿易", "S01", 1);
        message("T2", Date(2025, 6, 1), "翠嶺貿易股份", "S01", 1);
        message("T3", Date(2025, 6, 3), "翠嶺貿易", "", 0);
    }

    void message(const QString& number, Date date, const QString& name, const QString& salesno, int closed) {
        office.add("svevent", {{"tradeno", number},
                               {"tradedate", date},
                               {"ctmname", name},
                               {"salesno", salesno},
                               {"clsmark", closed},
                               {"askmemo", "留言" + number}});
    }

    /// The numbers that a preview lists, in their order.
    QStringList previewed(Window& form, QChar prefix = 'T') {
        form.press("prvbtn");
        QStringList numbers;
        for (const QString& line : office.printout().lines())
            for (const QString& word : line.split(' '))
                if (word.startsWith(prefix) && word.size() == 2)
                    numbers << word;
        return numbers;
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(MessagePrints, ThePeriodListTakesTheExactNameTheStaffMemberAndTheState) {
    Window form = clerk.open("pdaymsg");
    EXPECT_THAT(previewed(form), ElementsAre("T2", "T1"));
    form.type("ctmno", "C9").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("ctmname"), "");
    form.type("ctmname", "翠嶺貿易").choose("kind", "全部");
    EXPECT_THAT(previewed(form), ElementsAre("T1", "T3"));
    form.type("salesno", "S01");
    EXPECT_THAT(previewed(form), ElementsAre("T1"));
    form.choose("kind", "未結").press("prvbtn");
    EXPECT_THAT(office.messages(), ElementsAre("此期間內沒有資料"));
    EXPECT_THAT(office.printouts(), IsEmpty());
}

TEST_F(MessagePrints, OneMessagePrintsAsStored) {
    Window form = clerk.open("psvevent", {.arguments = {"T1"}});
    form.press("prvbtn");
    EXPECT_THAT(office.printout().lines(), Contains(Says("留言T1")));
}

TEST_F(MessagePrints, ToDoItemsOfAPeriodGoByDateThenNumber) {
    office.add("wkmsg", {{"tradeno", "W3"}, {"tradedate", Date(2025, 6, 16)}, {"wksub", "寄報價"}, {"salesno", "S01"}});
    office.add("wkmsg", {{"tradeno", "W1"}, {"tradedate", Date(2025, 6, 16)}, {"wksub", "回電"}, {"okmark", 1}});
    office.add("wkmsg", {{"tradeno", "W2"}, {"tradedate", Date(2024, 12, 31)}, {"wksub", "寄報價"}});
    office.settings().set(setting::dateFormat, "3");
    Window form = clerk.open("pdwkmsg");
    EXPECT_THAT(previewed(form, 'W'), ElementsAre("W1", "W3"));
    form.type("xbeginno", "01/12/2024").type("wksub", "報價");
    EXPECT_THAT(previewed(form, 'W'), ElementsAre("W2", "W3"));
    form.type("salesno", "S01");
    EXPECT_THAT(previewed(form, 'W'), ElementsAre("W3"));
    form.type("xbeginno", "17/06/2025").press("prvbtn");
    EXPECT_THAT(office.messages(), ElementsAre("無資料"));
}

} // namespace
} // namespace nv::test
