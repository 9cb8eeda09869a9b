/*
 * Reads a layout in two steps. First the statements are gone through in order: those on paper,
 * printing and data mostly fill `layout_` at once, while styles, columns and the rows of bands are
 * kept as unread words in `drafts_`; `use` reads another layout into the same state on the spot.
 * Only then does `parseBands` make bands of the drafts, so a row may stand before the style or
 * column that it needs.
 */
#include "platform/report/band_parser.h"

#include <set>

namespace nv::report {
namespace {

// In UTF-16 units, for each file by itself.
constexpr qsizetype longestText = 200'000;
constexpr size_t mostColumns = 200;
constexpr size_t mostGroups = 9;
constexpr double leastRoom = 5 * pointsPerMm;
constexpr double rounding = 0.01;

bool isRowStatement(const QString& keyword) {
    static const QStringList keywords{"row", "at", "line", "space", "headings", "values", "totals", "insert"};
    return keywords.contains(keyword);
}

QSizeF takeSize(Words& words) {
    const double width = words.takeLength();
    return {width, words.takeLength()};
}

QSizeF takePaper(Words& words) {
    // In millimetres and upright; `paper A5 landscape` ends up 210 by 148 mm, in points.
    static constexpr std::pair<const char*, QSizeF> named[] = {
        {"A3", {297, 420}}, {"A4", {210, 297}}, {"A5", {148, 210}},         {"A6", {105, 148}},
        {"B4", {257, 364}}, {"B5", {182, 257}}, {"Letter", {215.9, 279.4}}, {"Legal", {215.9, 355.6}}};
    for (const auto& [name, millimetres] : named)
        if (words.takes(name))
            return millimetres * pointsPerMm;
    return takeSize(words);
}

// Good for one `parse`, which moves the layout out. It refers to the finder without owning it.
class LayoutParser {
public:
    explicit LayoutParser(const LayoutFinder& find) : find_(find) {}

    Layout parse(const LayoutSource& source) {
        layout_.place = paperPlace_ = {source.file, 1};
        read(source);
        // Waits until all is read, since paper, margins and labels may come in any order and from
        // different files.
        checkPaper();
        parseBands(drafts_, layout_);
        return std::move(layout_);
    }

private:
    void read(const LayoutSource& source) {
        if (source.text.size() > longestText)
            throw LayoutError({source.file, 1}, "檔案太大");
        for (Words& words : statementsOf(source.file, source.text)) {
            // Taking the keyword removes it from `words`, but a row is kept with its keyword for
            // the later step.
            const Words whole = words;
            const QString keyword = words.takeName();
            if (isRowStatement(keyword)) {
                if (!band_)
                    words.fail(keyword + " 必須寫在 band 之後");
                band_->rows.push_back(whole);
            } else if (readDraft(keyword, words)) {
                // A draft still has unread words, so the check for leftovers below would wrongly
                // refuse it.
                continue;
            } else if (readPaper(keyword, words) || readPrinting(keyword, words) || readData(keyword, words)) {
                words.expectEnd();
            } else {
                words.fail("不認得的指令 " + keyword);
            }
        }
        // A band ends with its file. After a `use`, rows need a new `band` statement.
        band_ = nullptr;
    }

    // False means that the keyword belongs to another reader, and nothing has been taken from
    // `words`; the readers below keep to this too.
    bool readDraft(const QString& keyword, Words& words) {
        if (keyword == "use") {
            use(words);
        } else if (keyword == "style") {
            const QString name = words.takeName();
            // A later style of the same name replaces the earlier one whole, so a layout can
            // restyle what it uses.
            drafts_.styles.insert_or_assign(name, words);
        } else if (keyword == "column") {
            if (drafts_.columns.size() == mostColumns)
                words.fail("column 太多");
            drafts_.columns.push_back(words);
        } else if (keyword == "band") {
            // Naming a band again starts it afresh: the rows it had, perhaps from a used layout,
            // are dropped.
            band_ = &drafts_.bands[words.takeName()];
            *band_ = {.repeats = words.takes("repeat")};
            words.expectEnd();
        } else {
            return false;
        }
        return true;
    }

    void use(Words& words) {
        const QString name = words.takeName();
        words.expectEnd();
        // Each name is read once, and is noted before its file is read, which ends circles: if A
        // uses B and B uses A, A is read a second time, but its `use B` then does nothing.
        if (!used_.insert(name).second)
            return;
        LayoutSource source;
        try {
            source = find_(name);
        } catch (const Error& error) {
            words.fail(error.message());
        }
        // Otherwise rows at the head of the used file would fall into the band that is open here.
        band_ = nullptr;
        read(source);
    }

    bool readPaper(const QString& keyword, Words& words) {
        if (keyword == "paper") {
            layout_.paper = takePaper(words);
            if (words.takes("landscape"))
                layout_.paper.transpose();
        } else if (keyword == "margins") {
            readMargins(words);
        } else if (keyword == "labels") {
            readLabels(words);
        } else {
            return false;
        }
        // The last such statement is the one that `checkPaper` names in its faults.
        paperPlace_ = words.place();
        return true;
    }

    /// One length for all sides; two for top and bottom, then left and right; or four, clockwise from the top.
    void readMargins(Words& words) {
        const double top = words.takeLength();
        const double right = words.takeLengthIfAny().value_or(top);
        const double bottom = words.takeLengthIfAny().value_or(top);
        // The constructor wants left, top, right, bottom. From `10 20` come top and bottom 10,
        // right and left 20; with three lengths, the left follows the right.
        layout_.margins = {words.takeLengthIfAny().value_or(right), top, right, bottom};
    }

    void readLabels(Words& words) {
        // A second `labels` starts from the defaults and keeps nothing of the first.
        Labels& labels = layout_.labels.emplace();
        labels.across = static_cast<int>(words.takeNumber(1, 100));
        labels.down = static_cast<int>(words.takeNumber(1, 100));
        labels.size = takeSize(words);
        if (words.takes("gap"))
            labels.gap = takeSize(words);
        labels.downwards = words.takes("downwards");
    }

    bool readPrinting(const QString& keyword, Words& words) {
        if (keyword == "font") {
            drafts_.lettering.font = words.take().text;
        } else if (keyword == "size") {
            drafts_.lettering.size = words.takeNumber(4, 200);
        } else if (keyword == "copies") {
            layout_.printer.copies = static_cast<int>(words.takeNumber(0, 999));
        } else if (keyword == "tray") {
            layout_.printer.paperSource = static_cast<int>(words.takeNumber(0, 999));
        } else if (keyword == "rows") {
            layout_.rowsPerPage = static_cast<int>(words.takeNumber(0, 999));
            // `fill` is taken first even when the number is 0; left in place, it would be refused
            // as a leftover word.
            layout_.fillsPages = words.takes("fill") && layout_.rowsPerPage > 0;
        } else {
            return false;
        }
        return true;
    }

    bool readData(const QString& keyword, Words& words) {
        if (keyword == "title" || keyword == "let") {
            const QString name = keyword == "title" ? "$title" : words.takeName();
            layout_.definitions[name] = Content::parse(words.take());
        } else if (keyword == "criteria") {
            Criterion& criterion = layout_.criteria.emplace_back(Criterion{Content::parse(words.take())});
            while (takeCondition(words, criterion.conditions)) {
            }
        } else if (keyword == "count") {
            // At least one condition is needed. A further `count` adds its conditions to those
            // already there.
            if (!takeCondition(words, layout_.counted))
                words.fail("count 之後須寫 if 或 unless");
            while (takeCondition(words, layout_.counted)) {
            }
        } else if (keyword == "each") {
            do
                layout_.documentKeys.push_back(Content::parse(words.take()));
            while (!words.isEmpty());
        } else if (keyword == "group") {
            readGroup(words);
        } else {
            return false;
        }
        return true;
    }

    void readGroup(Words& words) {
        if (layout_.groups.size() == mostGroups)
            words.fail("group 太多");
        Group& group = layout_.groups.emplace_back();
        // The first key also serves as the caption unless `caption` gives another: `group a b
        // caption c` has the keys a and b and the caption c.
        group.caption = group.keys.emplace_back(Content::parse(words.take()));
        while (!words.isEmpty()) {
            if (words.takes("newpage"))
                group.startsPage = true;
            else if (words.takes("caption"))
                group.caption = Content::parse(words.take());
            else
                group.keys.push_back(Content::parse(words.take()));
        }
    }

    void checkPaper() const {
        const QSizeF room = layout_.paper.shrunkBy(layout_.margins);
        if (room.width() < leastRoom || room.height() < leastRoom)
            throw LayoutError(paperPlace_, "紙張扣除邊界後已沒有空間");
        if (const auto& labels = layout_.labels) {
            // A pitch is a label and its gap, and the last label has no gap after it. Three labels
            // of 60 mm with gaps of 5 mm and a left margin of 10 mm reach 10 + 3 × 65 - 5 = 200
            // mm. The right and bottom margins are not counted.
            const QSizeF pitch = labels->size + labels->gap;
            const double right = layout_.margins.left() + labels->across * pitch.width() - labels->gap.width();
            const double bottom = layout_.margins.top() + labels->down * pitch.height() - labels->gap.height();
            // The slack lets through labels that fill the paper exactly but come out a hair larger
            // in floating point.
            if (right > layout_.paper.width() + rounding || bottom > layout_.paper.height() + rounding)
                throw LayoutError(paperPlace_, "標籤超出紙張");
        }
    }

    const LayoutFinder& find_;
    Layout layout_;
    Drafts drafts_;
    Drafts::Band* band_ = nullptr; ///< The one that rows now go to.
    std::set<QString> used_;
    Place paperPlace_;
};

} // namespace

Layout parseLayout(const LayoutSource& source, const LayoutFinder& find) {
    return LayoutParser(find).parse(source);
}

} // namespace nv::report
