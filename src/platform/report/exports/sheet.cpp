/*
 * Writes a sheet of entries to an xlsx workbook through libxlsxwriter. Sheet::save() hands widths,
 * heights, entries and page breaks to WorkbookFile, which passes them to its Writer, the holder of
 * the library's workbook. Rows and columns count from 1 up to the Writer, which turns them into
 * the library's count from 0 and the library's error codes into exceptions. finish() must come
 * last: it sets up the pages and closes the workbook, which is when the library writes the file.
 */
#include "platform/report/exports/sheet.h"

#include "platform/os/paths.h"
#include "platform/os/replace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace nv::report {
namespace {

// Borders from this thickness up are medium: 0.5 is drawn thin, 0.85 medium.
constexpr double thinnestMediumLine = 0.85;
// Workbook dates begin in 1900, so writeValue() writes earlier ones as text.
constexpr int firstWorkbookYear = 1900;

// The backslashes keep the separators as they stand, where a bare slash would follow the reader's
// regional settings. In the first format, e under the locale 404 is the year of the Republic of
// China: 5 March 2024 shows as 113.03.05.
const char* dateNumberFormat(DateFormat format) {
    switch (format) {
    case DateFormat::Roc:
        return "[$-404]e\\.mm\\.dd";
    case DateFormat::MonthDayYear:
        return "mm\\/dd\\/yyyy";
    case DateFormat::DayMonthYear:
        return "dd\\/mm\\/yyyy";
    default:
        return "yyyy\\/mm\\/dd";
    }
}

uint8_t borderOf(double thickness) {
    return thickness <= 0 ? LXW_BORDER_NONE : thickness < thinnestMediumLine ? LXW_BORDER_THIN : LXW_BORDER_MEDIUM;
}

// The mask drops the alpha byte: 0xFF336699 becomes 0x336699. The library takes a plain 0 as no
// colour set, so black needs its own constant.
lxw_color_t colourOf(QRgb colour) {
    return (colour & RGB_MASK) == 0 ? lxw_color_t(LXW_COLOR_BLACK) : colour & RGB_MASK;
}

void applyLook(lxw_format* format, const Sheet::Look& look) {
    constexpr uint8_t across[] = {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    constexpr uint8_t down[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_VERTICAL_BOTTOM};
    const Style& style = look.style;
    // The library keeps the name in a field of fixed size; 31 UTF-16 units make at most 93 bytes
    // of UTF-8.
    format_set_font_name(format, style.font.isEmpty() ? "Microsoft JhengHei" : qUtf8Printable(style.font.left(31)));
    format_set_font_size(format, style.size);
    format_set_font_color(format, colourOf(style.colour));
    if (style.bold)
        format_set_bold(format);
    if (style.italic)
        format_set_italic(format);
    if (style.underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.fill != 0)
        format_set_bg_color(format, colourOf(style.fill));
    format_set_left(format, borderOf(style.borders.left));
    format_set_top(format, borderOf(style.borders.top));
    format_set_right(format, borderOf(style.borders.right));
    format_set_bottom(format, borderOf(style.borders.bottom));
    format_set_border_color(format, colourOf(style.lineColour));
    // Without this the program that opens the workbook aligns by type, numbers to the right and
    // text to the left. The vertical call below does not undo it, as the library tells the two
    // kinds apart by their constants.
    if (look.isAligned)
        format_set_align(format, across[static_cast<int>(style.align)]);
    format_set_align(format, down[static_cast<int>(style.verticalAlign)]);
    if (look.wraps)
        format_set_text_wrap(format);
    if (!look.numberFormat.isEmpty())
        format_set_num_format(format, qUtf8Printable(look.numberFormat));
}

} // namespace

// Holds the workbook from its creation to finish(). If `rowsInOrder` is set, the library keeps
// only the current row in memory, so entries must come in rising row order. Errors name
// `shownPath`, while the data goes to `path`.
class WorkbookFile::Writer {
public:
    Writer(const QString& path, const QString& shownPath, const Sheet& sheet, bool rowsInOrder)
        : sheet_(sheet), path_(path), shownPath_(shownPath) {
        // The library would find out only at the end, and tell the terminal rather than us.
        if (QFile file(path); !file.open(QIODevice::WriteOnly))
            throw os::writeFailure(shownPath, file.errorString());
        // The rows wait where the office keeps its other temporary files, and not in the library's own choice.
        lxw_workbook_options options{
            .constant_memory = rowsInOrder, .tmpdir = temporaryFolder_.data(), .use_zip64 = LXW_FALSE};
        workbook_.reset(workbook_new_opt(os::pathForCLibrary(path).constData(), &options));
        worksheet_ = workbook_ ? workbook_add_worksheet(workbook_.get(), nullptr) : nullptr;
        // In row order, the rows wait in a temporary file that could not be made.
        if (!worksheet_)
            throw os::writeFailure(shownPath, "no room for the rows");
    }

    void setColumnWidth(int column, double width) {
        check(worksheet_set_column(worksheet_, column - 1, column - 1, width, nullptr));
    }

    void setRowHeight(int row, double height) { check(worksheet_set_row(worksheet_, row - 1, height, nullptr)); }

    // With row 2, column 3 and a span of 4, the merged range is C2:F2, in the library's count row
    // 1, columns 2 to 5.
    void put(int row, int column, const Sheet::Entry& entry) {
        lxw_format* format = formatOf(entry);
        if (entry.span > 1)
            check(worksheet_merge_range(worksheet_, row - 1, column - 1, row - 1, column + entry.span - 2, "", format));
        // Must follow the merge, which writes an empty string into the first cell and would wipe
        // the value.
        check(writeValue(row - 1, column - 1, entry.value, format));
        if (!entry.picture.isEmpty()) {
            lxw_image_options options{.x_scale = entry.pictureScale, .y_scale = entry.pictureScale};
            check(worksheet_insert_image_buffer_opt(worksheet_, row - 1, column - 1,
                                                    reinterpret_cast<const unsigned char*>(entry.picture.constData()),
                                                    entry.picture.size(), &options));
        }
    }

    // `row` is the first row of the new page, while the library wants the number of rows above the
    // break: 31 is kept as 30. Row 1 would give 0, which ends the library's list, so it is
    // skipped, as are breaks beyond the library's limit.
    void breakPageAt(int row) {
        if (row > 1 && breaks_.size() < LXW_BREAKS_MAX)
            breaks_.push_back(row - 1);
    }

    void finish() {
        worksheet_gridlines(worksheet_, sheet_.showsGrid ? LXW_SHOW_SCREEN_GRIDLINES : LXW_HIDE_ALL_GRIDLINES);
        setUpPages();
        // workbook_close() frees the workbook even when it fails, so ownership is released first,
        // or the deleter would free it again. The worksheet and the formats go with it, and
        // nothing more can be put after this.
        check(workbook_close(workbook_.release()));
        // A library that wrote somewhere else, under a name that it misread, tells no error: the file stays empty.
        if (QFileInfo(path_).size() == 0)
            throw os::writeFailure(shownPath_, "nothing was written");
    }

private:
    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            throw os::writeFailure(shownPath_, lxw_strerror(error));
    }

    // Gives entries of equal look one shared format. The number format is settled before the
    // search because it is part of what is compared. "@" marks text, so that "0123" keeps its zero
    // when the cell is edited.
    lxw_format* formatOf(const Sheet::Entry& entry) {
        Sheet::Look look = entry.look;
        if (entry.value.kind() == Value::Kind::Text && !entry.value.isEmpty())
            look.numberFormat = "@";
        if (entry.value.kind() == Value::Kind::Date)
            look.numberFormat = dateNumberFormat(sheet_.dateFormat);
        for (const auto& [known, format] : formats_)
            if (known == look)
                return format;
        lxw_format* format = workbook_add_format(workbook_.get());
        applyLook(format, look);
        return formats_.emplace_back(look, format).second;
    }

    // Numbers, logicals and dates keep their type, and the rest is written as text. An empty text
    // with a format becomes a blank cell, which still shows its borders and fill.
    lxw_error writeValue(lxw_row_t row, lxw_col_t column, const Value& value, lxw_format* format) {
        if (value.kind() == Value::Kind::Number)
            return worksheet_write_number(worksheet_, row, column, value.number().toDouble(), format);
        if (value.kind() == Value::Kind::Logical)
            return worksheet_write_boolean(worksheet_, row, column, value.flag(), format);
        // A value that is no date gets a default Date here, and relies on its year being below
        // 1900 to reach the text branch.
        const Date date = value.kind() == Value::Kind::Date ? value.date() : Date();
        if (date.year() >= firstWorkbookYear) {
            lxw_datetime day{date.year(), date.month(), date.day(), 0, 0, 0};
            return worksheet_write_datetime(worksheet_, row, column, &day, format);
        }
        const QString text = value.kind() == Value::Kind::Date ? date.toString(sheet_.dateFormat) : value.text();
        return worksheet_write_string(worksheet_, row, column, qUtf8Printable(text), format);
    }

    // Without a paper size the sheet is not set up for printing, and the page breaks gathered are
    // not used.
    void setUpPages() {
        if (!sheet_.paper)
            return;
        constexpr uint8_t a4 = 9;
        worksheet_set_paper(worksheet_, a4);
        // Upright A4 is 210 mm wide, so anything clearly wider is turned on its side.
        if (sheet_.paper->width() > 215 * pointsPerMm)
            worksheet_set_landscape(worksheet_);
        worksheet_set_margins(worksheet_, 0.45, 0.45, 0.4, 0.3);
        // One page wide, and 0 for as many pages down as the rows need.
        worksheet_fit_to_pages(worksheet_, 1, 0);
        // The library reads the breaks up to a 0. This adds to the list itself, so it may run only
        // once.
        breaks_.push_back(0);
        check(worksheet_set_h_pagebreaks(worksheet_, breaks_.data()));
    }

    // Held by reference: the sheet must outlive the writer, as finish() still reads it.
    const Sheet& sheet_;
    const QString path_;
    const QString shownPath_;
    // A member, so that the bytes outlast the options that point to them.
    QByteArray temporaryFolder_ = os::pathForCLibrary(QDir::tempPath());
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> workbook_{nullptr, lxw_workbook_free};
    lxw_worksheet* worksheet_ = nullptr;
    std::vector<std::pair<Sheet::Look, lxw_format*>> formats_;
    std::vector<lxw_row_t> breaks_;
};

WorkbookFile::WorkbookFile(const QString& path, const QString& shownPath, const Sheet& sheet, bool rowsInOrder)
    : writer_(std::make_unique<Writer>(path, shownPath, sheet, rowsInOrder)) {}

// Defined here, where Writer is a complete type, as the unique_ptr needs in order to delete it.
WorkbookFile::~WorkbookFile() = default;

void WorkbookFile::setColumnWidth(int column, double width) {
    writer_->setColumnWidth(column, width);
}

void WorkbookFile::setRowHeight(int row, double height) {
    writer_->setRowHeight(row, height);
}

void WorkbookFile::put(int row, int column, const Sheet::Entry& entry) {
    writer_->put(row, column, entry);
}

void WorkbookFile::breakPageAt(int row) {
    writer_->breakPageAt(row);
}

void WorkbookFile::finish() {
    writer_->finish();
}

// Adds an empty entry where there is none, so even a mere look at a cell leaves one behind to be
// saved.
Sheet::Entry& Sheet::at(int row, int column) {
    if (row < 1 || row > lastRow || column < 1 || column > lastColumn)
        throw Error(QString("工作表沒有第 %1 列第 %2 欄").arg(row).arg(column));
    return entries[{row, column}];
}

// Reads a name such as "b12" as row 12, column 2, in either case. Only the form is checked: "A0"
// gives row 0, which at() then refuses.
std::optional<Sheet::Address> Sheet::addressOf(const QString& name) {
    static const QRegularExpression address("^([A-Z]{1,3})([0-9]{1,7})$");
    const auto match = address.match(name.toUpper());
    if (!match.hasMatch())
        return std::nullopt;
    // Letters are digits from 1 to 26 in base 26, with no zero: "Z" is 26, "AA" 27, and "AB" 1 *
    // 26 + 2 = 28.
    int column = 0;
    for (const QChar letter : match.captured(1))
        column = column * 26 + letter.unicode() - 'A' + 1;
    return Address{match.captured(2).toInt(), column};
}

void Sheet::save(const QString& path) const {
    os::Replacement replacement;
    // Written to the replacement's path, though errors name the one that the caller gave. Rows are
    // not promised in order, so the library holds the whole sheet and the loops below may set all
    // heights before the first entry.
    WorkbookFile file(replacement.aside(path), path, *this, false);
    for (const auto& [column, width] : columnWidths)
        file.setColumnWidth(column, width);
    for (const auto& [row, height] : rowHeights)
        file.setRowHeight(row, height);
    for (const auto& [address, entry] : entries)
        file.put(address.first, address.second, entry);
    for (const int row : pageBreaks)
        file.breakPageAt(row);
    file.finish();
    // Reached only when finish() has closed the workbook and found it not empty; an exception
    // before this skips the commit.
    replacement.commit();
}

} // namespace nv::report
