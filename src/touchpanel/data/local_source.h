#pragma once

#include "touchpanel/data/source.h"

namespace nv::touch {

/// Goods and customers from the office's databases, everything else from the panel's own database beside them.
class LocalSource : public Source {
public:
    explicit LocalSource(Store& office);

protected:
    QString nameOf(const OrderingTable& table) const override { return table.localName; }
    QStringList storedOrder() const override { return {"rid"}; }
    Cursor select(const OrderingTable& table, const QString& sql, const Values& parameters) override;
    void execute(const OrderingTable& table, const QString& sql, const Values& parameters) override;
    void transact(const QString& lock, const Values& parameters, const std::function<void()>& work) override;

private:
    Store& storeOf(const OrderingTable& table) { return table.inMainDatabase ? office_ : *ordering_; }

    Store& office_;
    std::unique_ptr<Store> ordering_;
};

} // namespace nv::touch
