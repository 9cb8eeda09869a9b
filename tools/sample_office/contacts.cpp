/*
 * Adds service cases, appointments, internal documents and faxes to the office. The first three
 * are written by callbacks that receive a day and a running index, while the faxes have a loop of
 * their own because their numbers are counted per day. Each record takes its wording from a small
 * table beside the code, and whether it is settled decides which closing dates and marks it gets.
 * Customers must exist beforehand.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

// What text means depends on the table: the closing reply of a case, the note of an appointment,
// the body of a document or fax.
struct Matter {
    const char* subject;
    const char* text;
};

void addCase(Office& office, Date day, int index) {
    constexpr Matter matters[] = {{"反映租借的擴音機有雜音，希望更換。", "已派員檢修並更換配件。"},
                                  {"未收到本期會刊，請協助查詢。", "地址已更正，會刊重新寄出。"},
                                  {"申請補發繳費收據。", "收據已補印，以掛號寄出。"},
                                  {"詢問研習課程的報名方式與名額。", "已說明並完成報名。"}};
    Dice& dice = office.dice;
    const Matter& matter = dice.oneOf(matters);
    const Customer& customer = office.customerOn(day);
    const QString number = office.nextNumber(numbering::serviceCases);
    // An unsettled case keeps an empty date, which goes into clsdate and also holds back the
    // second line below.
    const Date closed = isSettled(day, index) ? notAfterToday(day.addDays(dice.below(6))) : Date();
    office.add("serve", {{"serveno", number},
                         {"datadate", day},
                         {"incedate", day},
                         {"ctmno", customer.code},
                         {"fileno", dice.digits("CS-####")},
                         {"inceptna", dice.oneOf(waysReceived)},
                         {"servcont", matter.subject},
                         {"happlace", customer.address},
                         {"clsdate", closed},
                         {"sendname", customer.contact},
                         {"sendaddr", customer.address},
                         {"tel1", customer.telephone}});
    office.add("servitem",
               {{"serveno", number}, {"line_no", 1}, {"statdate", day}, {"stative", "已受理，轉承辦人處理。"}});
    // The reply is dated with the closing day, so the last line of a closed case agrees with its
    // clsdate.
    if (!closed.isEmpty())
        office.add("servitem", {{"serveno", number}, {"line_no", 2}, {"statdate", closed}, {"stative", matter.text}});
}

void addAppointment(Office& office, Date day, int index) {
    constexpr Matter matters[] = {{"到府收取會費", "請攜帶收據與找零。"},
                                  {"活動場地勘查", "確認電源位置與帳篷數量。"},
                                  {"器材送達與安裝", "上午十點前送達。"},
                                  {"續約說明", "準備新年度的方案。"}};
    const Matter& matter = office.dice.oneOf(matters);
    const Customer& customer = office.customerOn(day);
    // Even indexes are planned for the same day and odd ones for three days later: index 5 gives 5
    // % 2 * 3 = 3.
    const Date planned = day.addDays(index % 2 * 3);
    // The planned day is checked as well, because it may lie after the sample day. An odd entry
    // made two days before the sample day is planned for the day after it and stays open.
    const bool done = planned <= sampleDay && isSettled(day, index);
    office.add("devent", {{"deventno", office.nextNumber(numbering::appointments)},
                          {"datadate", day},
                          {"ctmno", customer.code},
                          {"wkdate", planned},
                          {"fcwkdate", done ? planned : Date()},
                          {"clsmark", done ? 1 : 0},
                          {"wkmemo", matter.subject},
                          {"wknote", matter.text},
                          {"wkplace", customer.address}});
}

void addDocument(Office& office, Date day, int index) {
    constexpr Matter matters[] = {
        {"理監事會議紀錄", "一、通過上季收支報告。\n二、決議辦理會員聯誼活動。\n三、下次會議日期另行通知。"},
        {"器材租借須知", "借用請於三日前登記，歸還時當面清點。\n如有損壞或遺失，照價賠償。"},
        {"會費催繳作業要點", "逾期三十日寄發催繳通知，逾期六十日改以電話聯絡。"}};
    Dice& dice = office.dice;
    // Goes through the texts in turn rather than by dice, so index 4 takes the second.
    const Matter& matter = matters[index % std::size(matters)];
    const bool checked = isSettled(day, index);
    // The number comes straight from the index, starting at DOC00001, and not from the office's
    // counters. The checker is the first of the staff, whom the user list treats as manager;
    // checker and chkdate are filled or left empty together.
    office.add("docnote", {{"helpno", QString::asprintf("DOC%05d", index + 1)},
                           {"datadate", day},
                           {"topic", matter.subject},
                           {"details", matter.text},
                           {"installer", dice.oneOf(staff).name},
                           {"checker", checked ? staff[0].name : ""},
                           {"chkdate", checked ? day : Date()}});
}

void addFaxes(Office& office) {
    constexpr Matter matters[] = {
        {"會員大會開會通知", "您好：\n本年度會員大會即將召開，敬請撥冗出席，並於一週前回覆出席人數。\n敬祝 順心"},
        {"報價資料", "您好：\n隨函附上您所詢問的報價，如有疑問請來電洽詢。\n敬祝 商祺"}};
    Dice& dice = office.dice;
    // A day has 99 numbers, and some are left for new faxes.
    const int count = std::min(office.oneForEvery(20), 500);
    // Holds the last serial given out for each day. A new day starts at 0, so the loop has to
    // increment before it asks for the number, and the first fax gets 01.
    std::map<Date, int> serials;
    // The third fax of a day is numbered with the compact day followed by 03.
    const auto lastNumberOf = [&](Date day) { return day.toCompact() + QString::asprintf("%02d", serials[day]); };
    for (int index = 0; index < count; ++index) {
        const Date day = dayOf(index, count);
        ++serials[day];
        const Matter& matter = dice.oneOf(matters);
        const Customer& customer = office.customerOn(day);
        office.add("faxbook", {{"tradeno", lastNumberOf(day)},
                               {"datadate", day},
                               {"ctmno", customer.code},
                               {"ctmname", customer.name},
                               {"attention", customer.contact},
                               {"faxno", customer.fax},
                               {"email", customer.email},
                               {"fromwho", dice.oneOf(staff).name},
                               {"mainsub", matter.subject},
                               {"remark", matter.text}});
    }
    // One row for each day with faxes, holding the highest number used on it. The lookup inside
    // lastNumberOf finds an existing key here, so it doesn't insert into the map being walked.
    for (const auto& [day, serial] : serials)
        office.add("fseqno", {{"seqno", lastNumberOf(day)}});
}

} // namespace

void addContacts(Office& office) {
    office.addOverTheYear(4, addCase);
    office.addOverTheYear(4, addAppointment);
    office.addOverTheYear(50, addDocument);
    addFaxes(office);
}

} // namespace nv::sample
