#include "customers/forms/condition_block.h"

#include "classes/forms/list_window.h"
#include "customers/rules/custom_fields.h"

namespace nv {
namespace {

constexpr int rowCount = 5;
constexpr std::size_t entriesToARow = 4;

scmdbtn& captionPicker(Entry& caption, int row) {
    stdforms& form = caption.form();
    const auto pick = [&form, &caption] {
        Cursor captions = captionsInUse(form.store());
        caption.setValue(captions.isEmpty() ? "" : form.run("lookudf", {.rows = &captions}).value_or(""));
    };
    return form.iconButton(QString("scmdbtn%1").arg(row + 2), "more", "帶欄位名稱", pick).enabledWhen([&caption] {
        return caption.isEnabled();
    });
}

/// The blank at its head takes a choice back.
Entry& list(stdforms& form, int number, const QStringList& items) {
    return form.choice(QString("combo%1 C(4)").arg(number), {}, QStringList{""} + items).listOnly().chars(5);
}

/// Explains the block by an example.
class udfhelp : public stdforms {
public:
    explicit udfhelp(const Opening& opening) : stdforms(opening, "專屬欄位查詢說明視窗") {
        table(body().card("範例資料"), {{"客戶代號", "專屬欄位2", "欄位值", "專屬欄位4", "欄位值"},
                                        {"C00001", "坪數", "20", "結構體", "鋼筋水泥"},
                                        {"C00002", "坪數", "100", "結構體", "紅磚"},
                                        {"C00003", "坪數", "85", "結構體", "鋼架"}});
        const QString comparisons = "> 大於　>= 大於等於　= 等於　<= 小於等於　< 小於　<> 不等於";
        const QStringList heads{"欄位名稱", "運算式", "欄位值", "邏輯式", "查詢結果"};
        table(body().card("一.數字查詢").line(label(comparisons)),
              {heads, {"坪數", ">", "25", "and", ""}, {"坪數", "<=", "100", "", "C00002、C00003(不含 C00001)"}});
        Panel& texts = body().card("二.文字查詢").line(label(comparisons + "　like 包含"));
        table(texts, {heads, {"結構體", "like", "鋼", "", "C00001、C00003"}});
        table(texts, {heads, {"結構體", "like", "鋼", "and", ""}, {"坪數", "<", "70", "", "C00001"}});
        footer().lineAtRight(cancelButton("離開"));
    }

private:
    /// The first row holds the headings.
    void table(Panel& panel, const std::vector<QStringList>& rows) {
        for (const QStringList& row : rows) {
            std::vector<Control*> cells;
            for (const QString& text : row) {
                cells.push_back(&row == &rows.front() ? &note(text) : &label(text));
                QWidget* cell = cells.back()->widget();
                cell->setMinimumWidth(std::max(84, cell->sizeHint().width()));
            }
            panel.row(std::move(cells));
        }
    }
};

} // namespace

ConditionBlock::ConditionBlock(stdforms& form, Panel& panel) {
    Panel& card = panel.card("專屬欄位");
    card.row(form.note("欄位名稱"), form.note("運算式"), form.note("欄位值"), form.note("邏輯式"));
    for (int row = 1; row <= rowCount; ++row) {
        Entry& caption = form.box(QString("stextbox%1 C(24)").arg(2 * row - 1), "(").chars(16);
        Entry& value = form.box(QString("stextbox%1 C(60)").arg(2 * row)).chars(16);
        std::vector<Entry*> entries{&caption.with(captionPicker(caption, row)),
                                    &list(form, 2 * row - 1, CustomCondition::comparisons()),
                                    &value.with(form.label(")"))};
        if (row < rowCount)
            entries.push_back(&list(form, 2 * row, {"and", "or"}));
        card.row(std::vector<Control*>(entries.begin(), entries.end()));
        entries_.insert(entries_.end(), entries.begin(), entries.end());
    }
    card.lineAtRight(form.button("scmdbtn8", "專屬欄位查詢說明", [&form] { form.run("udfhelp"); }).icon("help"));
}

std::vector<ConditionRow> ConditionBlock::rows() const {
    const auto text = [this](std::size_t index) { return index < entries_.size() ? entries_[index]->text() : ""; };
    std::vector<ConditionRow> rows;
    for (std::size_t first = 0; first < entries_.size(); first += entriesToARow)
        rows.push_back({text(first), text(first + 1), text(first + 2), text(first + 3)});
    return rows;
}

void registerConditionWindows(Registry& registry) {
    registry.add<ListWindow>("lookudf", ListSetup{"欄位名稱瀏覽視窗", {{"欄位名稱", "udfcap"}}});
    registry.add<udfhelp>("udfhelp");
}

} // namespace nv
