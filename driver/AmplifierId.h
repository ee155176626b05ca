#pragma once

#include <cstdint>

#ifndef QZDKTV_VENDOR_ID
#error "QZDKTV_VENDOR_ID comes from the build"
#endif

namespace qzd {

// The USB vendor and product id that the deployment's amplifiers report.
constexpr uint16_t kAmplifierVendorId = QZDKTV_VENDOR_ID;
constexpr uint16_t kAmplifierProductId = QZDKTV_PRODUCT_ID;

} // namespace qzd
