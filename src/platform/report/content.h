#pragma once

// What a cell shows: text with holes, each an expression and a mask.

#include "platform/report/words.h"

#include <memory>

namespace nv::report {

struct Mask {
    enum class Kind { None, Money, Price, Quantity, Total, Decimals, Date, LongDate };

    Kind kind = Kind::None;
    int decimals = 0; ///< For Kind::Decimals.
    bool blankWhenZero = false;

    /// Takes the next option when it is a mask.
    bool takeFrom(Words& words);
    bool isForNumbers() const { return kind != Kind::None && kind != Kind::Date && kind != Kind::LongDate; }
};

struct Expression;

/// `sum(x)` or one of its kin.
struct Sum {
    enum class Over { Band, Document, Page, DocumentSoFar, GroupSoFar };

    Over over = Over::Band;
    std::shared_ptr<const Expression> operand;
};

/// Sums are worked out here, exactly, so each stands in the source as `$sum0`, `$sum1` and so on.
struct Expression {
    QString source;
    bool isName = false; ///< The source is one name, in lower case, and needs no script.
    std::vector<Sum> sums;
    Place place;

    static Expression parse(const QString& source, const Place& place);
};

struct Content {
    /// Fixed text, then perhaps a hole.
    struct Part {
        QString text;
        std::optional<Expression> hole;
        Mask mask;
    };

    std::vector<Part> parts;

    /// From "text with {holes|mask}", {an expression} or a name.
    static Content parse(const Word& word);
    /// The sum of `content` over the rows of the band.
    static Content sumOf(const Content& content, const Place& place);
    /// Whether it is a single hole, whose value keeps its type.
    bool isValue() const { return parts.size() == 1 && parts[0].text.isEmpty() && parts[0].hole; }
};

} // namespace nv::report
