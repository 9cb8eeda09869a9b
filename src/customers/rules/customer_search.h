#pragma once

#include "customers/rules/custom_condition.h"
#include "customers/rules/customer_record.h"

#include <array>

namespace nv {

/// What the customer search is asked. The first single criterion that is filled decides; with none, the conditions.
struct CustomerSearch {
    QString idNumber;
    QString cardNumber;
    QString telephone;
    QString name;
    QString address;
    QString customerClass;
    std::vector<ConditionRow> conditions;

    // The filters narrow every search but that by ID number.
    QString job;
    QString title;
    QString district;
    QString postalCode;
    std::array<QString, remarkCount> remarks;
};

/// The hits in the order of their criterion, with the fields that the result list shows.
Cursor findCustomers(Store& store, const CustomerSearch& search);

} // namespace nv
