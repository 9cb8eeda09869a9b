#pragma once

// The small rules of one row of `ctm`, be it a customer or a member.

#include "platform/store/cursor.h"

namespace nv {

class Settings;
class Store;
class View;

/// The numbers that can be dialled, as rows of `tel` and `rem`, for the customer form and the call windows alike:
/// `tel1`, `tel2` and `motel2`, each followed by a comma when it is not blank, then `tellist`. A number stands before
/// each comma, so two commas in a row give a blank one, and a last number without its comma is left out.
Cursor numbersToDial(const Row& customer);

/// The other customers whose name contains `name`, by code.
Cursor similarNames(Store& store, const QString& name, const QString& ownCode);

/// Drops the lines without a number or with `requiredField` blank, and gives the others the customer's `ctmname`
/// and `shortname`: for memberships, careers and charge plans.
void completeNamedLines(Cursor& lines, const QString& requiredField, const Row& customer);

/// Gives the customer a visit record when there is none, and that record the customer's code and date.
void completeVisitRecord(View& visit, const Row& customer);

inline constexpr int remarkCount = 4;
/// `sysfld01` to `sysfld04`; remarks count from 0.
QString remarkField(int remark);
/// The caption that the office has set for it, or else the standard one.
QString remarkCaption(const Settings& settings, int remark);

} // namespace nv
