#include "platform/report/cell_options.h"

namespace nv::report {
namespace {

constexpr double thinLine = 0.5;
constexpr double thickestLine = 10;

QRgb takeColour(Words& words) {
    const QString digits = words.takeName();
    bool isColour = false;
    const uint colour = digits.toUInt(&isColour, 16);
    if (!isColour || digits.size() != 6)
        words.fail("顏色須寫成六位十六進位數(如 1f4e79),而不是 " + digits);
    return 0xff000000 | colour;
}

double takeThickness(Words& words) {
    return words.takes("thick") ? words.takeNumber(0, thickestLine) : thinLine;
}

bool takeLettering(Words& words, Style& style) {
    if (words.takes("bold"))
        style.bold = true;
    else if (words.takes("italic"))
        style.italic = true;
    else if (words.takes("underline"))
        style.underline = true;
    else if (words.takes("regular"))
        style.bold = style.italic = style.underline = false;
    else if (words.takes("size"))
        style.size = words.takeNumber(4, 200);
    else if (words.takes("font"))
        style.font = words.take().text;
    else if (words.takes("colour") || words.takes("color"))
        style.colour = takeColour(words);
    else
        return false;
    return true;
}

bool takeFrame(Words& words, Style& style) {
    Borders& borders = style.borders;
    if (words.takes("fill"))
        style.fill = words.takes("none") ? 0 : takeColour(words);
    else if (words.takes("pen"))
        style.lineColour = takeColour(words);
    else if (words.takes("border"))
        borders.left = borders.top = borders.right = borders.bottom = takeThickness(words);
    else if (words.takes("noborder"))
        borders = {};
    else if (words.takes("above"))
        borders.top = takeThickness(words);
    else if (words.takes("below"))
        borders.bottom = takeThickness(words);
    else if (words.takes("sides"))
        borders.left = borders.right = takeThickness(words);
    else
        return false;
    return true;
}

bool takeAlignment(Words& words, CellPlan& cell) {
    static constexpr std::pair<const char*, Align> across[] = {
        {"left", Align::Left}, {"centre", Align::Centre}, {"center", Align::Centre}, {"right", Align::Right}};
    static constexpr std::pair<const char*, VerticalAlign> down[] = {
        {"top", VerticalAlign::Top}, {"middle", VerticalAlign::Middle}, {"bottom", VerticalAlign::Bottom}};
    for (const auto& [name, align] : across) {
        if (words.takes(name)) {
            cell.style.align = align;
            return cell.isAligned = true;
        }
    }
    for (const auto& [name, align] : down) {
        if (words.takes(name)) {
            cell.style.verticalAlign = align;
            return true;
        }
    }
    return false;
}

bool takeSize(Words& words, CellPlan& cell) {
    if (const auto length = words.takeLengthIfAny())
        cell.width.fixed = length;
    else if (const auto share = words.takeNumberIfAny(0.01, 1000))
        cell.width = {.share = *share};
    else if (words.takes("span"))
        cell.span = static_cast<int>(words.takeNumber(1, 200));
    else if (words.takes("height"))
        cell.leastHeight = words.takeLength();
    else
        return false;
    return true;
}

bool takeBehaviour(Words& words, CellPlan& cell) {
    if (words.takes("wrap"))
        cell.overflow = Overflow::Wrap;
    else if (words.takes("shrink"))
        cell.overflow = Overflow::Shrink;
    else if (words.takes("clip"))
        cell.overflow = Overflow::Clip;
    else if (words.takes("picture"))
        cell.isPicture = true;
    else if (words.takes("once"))
        cell.once = true;
    else
        return false;
    return true;
}

} // namespace

bool takeCondition(Words& words, Conditions& conditions) {
    const bool wanted = words.takes("if");
    if (!wanted && !words.takes("unless"))
        return false;
    conditions.push_back({Content::parse(words.take()), wanted});
    return true;
}

void takeCellOption(Words& words, CellPlan& cell, const NamedStyles& styles) {
    if (takeSize(words, cell) || cell.mask.takeFrom(words) || takeLettering(words, cell.style) ||
        takeFrame(words, cell.style) || takeAlignment(words, cell) || takeBehaviour(words, cell) ||
        takeCondition(words, cell.conditions))
        return;

    const Word name = words.take();
    const auto named = styles.find(name.text.toLower());
    if (name.kind != Word::Kind::Plain || named == styles.end())
        words.fail("不認得的選項 " + name.text);
    // A style cannot name another, so that none can lead back to itself.
    for (Words options = named->second; !options.isEmpty();)
        takeCellOption(options, cell, {});
}

} // namespace nv::report
