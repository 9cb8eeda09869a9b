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
            // The lines go back, but a key or group number once handed out is never handed out again.
            const Row counters = order.outp_v;
            order = before;
            for (const char* counter : {"imaxno", "bmaxno"})
                order.outp_v.set(counter, counters.integer(counter));
            host.showOrder();
            throw;
        }
    });
}

} // namespace nv::touch
