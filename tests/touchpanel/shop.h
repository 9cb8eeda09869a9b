#pragma once

#include "support/office.h"
#include "touchpanel/data/local_source.h"
#include "touchpanel/data/server_source.h"
#include "touchpanel_host/ordering_form.h"
#include "touchpanel_host/scripting.h"

#include <gtest/gtest.h>

namespace nv::touch {

namespace panel = setting::panel;

enum class Branch { Local, Server };
std::ostream& operator<<(std::ostream& out, Branch branch);

/// A station with an ordering form, on Monday 16 June 2025 at 10:30, with no decimals in prices and amounts.
/// Rows go only into the source of its branch, so a query that takes the other one finds nothing.
class Shop : public test::Office {
public:
    explicit Shop(Branch branch = Branch::Local);
    /// Another station of the same shop.
    explicit Shop(Shop& other);

    LocalSource local;
    ServerConnection connection;
    ServerSource server;
    OrderingForm form;
    Order& order = form.till.order;

    Source& source() { return form.till.sources.chosen(); }
    void rows(const QString& table, const QString& fields, const std::vector<Values>& values,
              const FieldValues& shared = {}) {
        addRows(source(), table, fields, values, shared);
    }
    /// Gives the office's goods and customers the columns that only an ordering site has.
    void widenOfficeTables();
    void switchOn(std::initializer_list<Setting> switches);
    void set(const Setting& setting, const QString& text) { settings().set(setting, text); }
    void setTime(int hour, int minute, int second = 0, int day = 16);
    /// Runs a statement on the panel's tables behind its back; `%1` stands for the table's name in this branch.
    void tamper(const QString& statement, const QString& table);

    /// The order's lines, each as its `fields` with "|" between them.
    QStringList lines(const QString& fields) const;
    void touch(const QStringList& captions) { touchButtons(form, captions); }

private:
    void openServer();
};

QStringList textsOf(const Cursor& rows, const QString& fields);
/// The captions on show in the panel `name`.
QStringList captions(const QWidget& window, const QString& name);
/// Touches a paging key, which must be on show.
void turn(const QWidget& window, const QString& panelName, Turn direction);
bool showsPagingPair(const QWidget& window, const QString& panelName);

/// The dates and hours of a promotion that holds all June.
FieldValues allJune(FieldValues more = {});

inline const QString serverGone = "無法建立通道,請重新進入系統";

/// For tests that hold in both branches.
class InBothBranches : public testing::TestWithParam<Branch> {
protected:
    Shop shop{GetParam()};
};

#define RUN_IN_BOTH_BRANCHES(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(Branch::Local, Branch::Server), testing::PrintToStringParamName())

} // namespace nv::touch
