#include "messaging/forms/import_window.h"

#include "classes/forms/stdforms.h"
#include "classes/grids/table_view.h"
#include "classes/grids/xbrowse.h"
#include "classes/look/theme.h"
#include "messaging/rules/customer_import.h"
#include "platform/os/file_error.h"

#include <QHeaderView>

namespace nv {
namespace {

/// The mapping's twenty rows stand in two blocks of ten, side by side.
constexpr int blockRows = 10;
constexpr int blockCount = 2;

Cursor mappingBlock(int first) {
    Cursor rows = Cursor::of({"item N(2)", "fieldname C(10)", "fieldtype C(1)", "fieldlen N(3)", "fielddec N(2)"});
    for (int item = first; item < first + blockRows; ++item)
        rows.append().set("item", item);
    rows.goTop();
    return rows;
}

QString typeLetter(const Field& field) {
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Integer:
        return "N";
    case FieldType::Date:
        return "D";
    case FieldType::Logical:
        return "L";
    default:
        return "C";
    }
}

class ctmind : public stdforms {
public:
    explicit ctmind(const Opening& opening)
        : stdforms(opening, "客戶基本資料匯入"), blocks_{mappingBlock(1), mappingBlock(1 + blockRows)} {
        // Its form set is `goodsin`, and it keeps its own look: it runs no adjustment program and takes no site colour.
        setProgramName({});
        keepOwnColour();
        keepOwnTables();
        // The first row is the customer code, the key of every row of the file, and is not changed.
        blocks_[0].at(0).set("fieldname", "CTMNO").set("fieldtype", "C").set("fieldlen", 10);

        Panel& source = body().card();
        source.row(options("kind N(1)", "標準型態", {"TXT", "CSV", "XLS"}));
        source.row(box("path C(120)", "匯入檔案名稱")
                       .initial("C:\\TEMP\\")
                       .holdsPath()
                       .with(button("browsebtn", "瀏覽", [this] { choose(); }).icon("folder")));
        source.row(options("rule N(1)", "重新更新方式", {"忽略", "取代"}).initial(2));
        const std::vector<Panel*> sides = body().columns({1, 1});
        for (int block = 0; block < blockCount; ++block)
            sides[block]->fill(mappingGrid(blocks_[block], block == 0));
        footer().lineAtRight(button("importbtn", "匯入", [this] { importFile(); }).icon("import").prominent(),
                             cancelButton("離開"));
    }

private:
    xbrowse& mappingGrid(Cursor& rows, bool holdsKey) {
        Entry& name = box("fieldname", "欄位名稱");
        if (holdsKey)
            name.readOnlyIn([](const Row& row) { return row.integer("item") == 1; });
        name.onValid([this, &rows] { return describeField(rows.current()); });
        xbrowse& block = grid(rows)
                             .columns(box("item", "項次").readOnly(), name, box("fieldtype", "型別").readOnly(),
                                      box("fieldlen", "長度").readOnly(), box("fielddec", "小數").readOnly())
                             .fixedRows()
                             .visibleRows(blockRows);
        // A block shows all its rows at once: it never scrolls, so none of them can be overlooked.
        TableView& view = block.view();
        view.setMinimumHeight(view.horizontalHeader()->height() + blockRows * theme::lineHeight +
                              2 * view.frameWidth());
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return block;
    }

    void choose() {
        const auto chosen = station().ports().dialogs.chooseFileToOpen({"請選擇欲匯入之資料檔", {}, {}, "開啟"});
        entry("path").setValue(chosen.value_or(QString()));
    }

    /// Fills the type, length and decimals of the row from the field named in it.
    bool describeField(Row& row) {
        const QString name = row.text("fieldname").trimmed().toUpper();
        if (name.isEmpty()) {
            row.set("fieldtype", "").set("fieldlen", 0).set("fielddec", 0);
            return true;
        }
        const std::optional<Field> field = mappableField(store().catalogue(), name);
        if (!field)
            throw Refusal("S客戶基本資料無此欄位，請重新輸入");
        row.set("fieldname", name).set("fieldtype", typeLetter(*field));
        row.set("fieldlen", field->type == FieldType::Date ? 8 : field->width).set("fielddec", field->decimals);
        return true;
    }

    /// The columns of the file, in the order of the mapping, the first block before the second; a field named twice
    /// stops the import.
    std::vector<Field> columns() const {
        std::vector<Field> fields;
        for (const Cursor& block : blocks_)
            for (const Row& row : block)
                addColumn(fields, row);
        return fields;
    }

    void addColumn(std::vector<Field>& fields, const Row& row) const {
        const QString name = row.text("fieldname").trimmed();
        if (name.isEmpty())
            return;
        if (std::ranges::any_of(fields, [&](const Field& field) { return field.name == name.toLower(); }))
            throw Refusal("S 欄位建立已有重複，請檢查" + name);
        fields.push_back(*mappableField(store().catalogue(), name));
    }

    void importFile() {
        const QString path = entry("path").text().trimmed();
        const auto kind = static_cast<ImportKind>(std::clamp(entry("kind").integer(), 1, 3));
        if (!hasExtensionOf(path, kind))
            throw Refusal("S所選擇匯入的檔案,與選擇的標準型態不一致,無法匯入");
        const std::vector<Field> fields = columns();
        const OnExisting rule = entry("rule").integer() == 1 ? OnExisting::Ignore : OnExisting::Update;
        int blank = 0;
        try {
            station().waitingForLocks(
                [&] { blank = importCustomers(store(), station().path(path), kind, fields, rule); });
        } catch (const StoreError& error) {
            // The clerk is told that nothing was stored; why the store refused is for the log. A file to be mended
            // says its own line and field.
            qWarning("%s", qUtf8Printable(error.message()));
            throw Refusal("S存檔不成功,請重存!");
        }
        msgbox(blank == 0 ? QString("S 更新完成") : QString("S 更新完成,代號空白的 %1 筆未匯入").arg(blank));
    }

    std::array<Cursor, blockCount> blocks_;
};

} // namespace

void registerImportWindow(Registry& registry) {
    registry.add<ctmind>("ctmind");
}

} // namespace nv
