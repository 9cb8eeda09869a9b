#include "touchpanel/rules/till.h"

namespace nv::touch {

LineNames Till::shortMenuNames() const {
    return isOn(setting::english) ? LineNames{variables.xAttachname, variables.xDiscountname, variables.xService}
                                  : LineNames{};
}

bool Till::wholly(const std::function<void()>& touch) {
    return attempt(station, [&] {
        const Order before = order;
        try {
            touch();
        } catch (const Error&) {
            order = before;
            host.showOrder();
            throw;
        }
    });
}

} // namespace nv::touch
