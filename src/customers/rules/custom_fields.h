#pragma once

// The twenty pairs of a caption and a value that rows of `ctm`, `goods`, `cap` and `goodscap` carry.

#include "platform/store/cursor.h"

namespace nv {

class Store;

inline constexpr int customFieldCount = 20;

/// `udfcap1` and `udffld1`; pairs count from 1.
QString captionField(int pair);
QString valueField(int pair);

/// Copies all pairs, blank ones too, from the template `code` of `cap` or `goodscap`. An unknown code changes nothing.
void applyTemplate(Store& store, const QString& templateTable, const QString& code, Row& target);

/// The templates of `table` by code: those of the class when one is given, or else those with a caption, or else a
/// value, that contains the text; every template when all three are blank.
Cursor templatesFound(Store& store, const QString& table, const QString& classField, const QString& templateClass,
                      const QString& caption, const QString& value);

/// The pairs that have a caption, in one line of at most 100 bytes: "坪數=20／結構體=鋼架".
QString getudf(const Row& row);

/// Every caption that some customer has, once and in order, as rows of `udfcap`.
Cursor captionsInUse(Store& store);

} // namespace nv
