/*
 * Enters a template through the goodscap form and then looks templates up through the goodscapsfmt
 * search dialog. The two rows, 001 and 002, differ in class, captions and contents, so each search
 * can match just one of them.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(TemplateForms, ATemplateIsKeptByItsOwnCodeAndFoundByItsClassOrText) {
    Office office;
    Clerk clerk(office);
    office.add("kind", {{"line_no", 1}, {"kindno", "影音器材"}});
    office.add("goodscap", {{"exno", "001"}, {"kindno", "家具"}, {"udfcap1", "材質"}});

    auto form = clerk.open("goodscap").press("newbtn").type("exno", "001").key(Qt::Key_Tab);
    // Leaving the field with Tab is enough to report the duplicate, and the form then still
    // accepts another code.
    EXPECT_THAT(office.messages(), ElementsAre(Says("此編號已存在檔內")));
    form.type("exno", "002").choose("kindno", "影音器材").type("udfcap1", "保固").type("udffld1", "一年");
    form.type("udfcap20", "產地").key(Qt::Key_F3);
    EXPECT_THAT(office.column("goodscap", "exno"), ElementsAre("001", "002"));
    EXPECT_THAT(office.column("goodscap", "udfcap20"), ElementsAre("", "產地"));

    const auto found = [&](const QString& box, const QString& text) {
        auto dialog = clerk.open("goodscapsfmt");
        box == "kindno" ? dialog.choose(box, text) : dialog.type(box, text);
        dialog.press("okbtn");
        auto list = clerk.window("lookgcap");
        const QStringList codes = list.column("exno");
        list.key(Qt::Key_Escape);
        return codes;
    };
    EXPECT_THAT(found("kindno", "影音器材"), ElementsAre("002"));
    // The text is part of 材質, the first caption of 001, so a part of a caption is enough to match.
    EXPECT_THAT(found("udfcap", "材"), ElementsAre("001"));
    EXPECT_THAT(found("udffld", "一年"), ElementsAre("002"));
}

} // namespace
} // namespace nv::test
