#pragma once

// The one table of positions, widths and defaults. Built-in code reads a setting by its name here:
// `settings.isOn(setting::paymentsPostVouchers)`. A default belongs in `initialised` at the end as well.

#include "core/setting.h"

namespace nv::setting {

// General switches
inline constexpr Setting renumberAfterRowDelete{'1', 26, 1, '0', "0"};
inline constexpr Setting browseButtonHidden{'1', 29, 1, '!'};
inline constexpr Setting dateFormat{'1', 31, 1, '1', "0"}; ///< Counts as DateFormat does.
inline constexpr Setting statusBar{'1', 38};
inline constexpr Setting shutdownClosesEveryFile{'1', 39};
inline constexpr Setting gridCodesMatchByBeginning{'1', 61};
inline constexpr Setting nullsShownEmpty{'1', 62, 1, '0', "0"};
inline constexpr Setting deleteKeepsLines{'1', 76};
inline constexpr Setting codesInCapitals{'1', 80};
inline constexpr Setting largeScreenLayout{'1', 100};
inline constexpr Setting changeLog{'1', 104, 1, '1', "0"};
inline constexpr Setting changeLogSilenced{'1', 104, 1, '0'}; ///< A blank is neither on nor silenced.
inline constexpr Setting structureUpdateAtStart{'1', 105, 1, '0', "0"};
inline constexpr Setting phraseSource{'1', 106, 1, '1', "0"}; ///< 0 the pick list, 2 the server.
inline constexpr Setting settingChangesShown{'1', 107, 1, '!'};
inline constexpr Setting adjustButtonsHidden{'1', 111};
inline constexpr Setting noQuestionAfterSave{'1', 113};
inline constexpr Setting firstRun{'0', 90, 1, '!', "!"};
inline constexpr Setting english{'0', 97, 1, '!'};

// Login. The password has an entry of its own: see Settings::setLoginPassword.
inline constexpr Setting passwordChecking{'1', 40, 1, '1', "0"};
inline constexpr Setting singleLogin{'1', 254, 1, '0', "0"}; ///< Off: each user logs in from `usermark`.
inline constexpr Setting singleLoginUser{'1', 335, 10};

// Desktop
inline constexpr Setting entryScreen{'3', 1}; ///< 0 customers, 1 members, 2 income and expense.
inline constexpr Setting desktopAdjustButton{'3', 2};
inline constexpr Setting customPictures{'1', 115, 1, '1', "0"};
inline constexpr Setting customPictureFolder{'0', 1, 40};
inline constexpr Setting customLogoFile{'0', 41, 10};
inline constexpr Setting customTitleFile{'0', 51, 10};

// Printing and export
inline constexpr Setting listExportRowsPerPage{'1', 55, 3}; ///< 0 means 60.
inline constexpr Setting reportFileOutput{'1', 58};         ///< 1 a workbook; 0 and 3 a text file.
inline constexpr Setting printerChosenInSetup{'1', 60, 1, '0'};
inline constexpr Setting listExportVisible{'1', 77, 1, '0'};
inline constexpr Setting askPageRange{'1', 78};
inline constexpr Setting ownPageSetup{'1', 85};
inline constexpr Setting layoutKeepsItsPaper{'1', 92, 1, '0'};
inline constexpr Setting exportButtonHidden{'1', 108, 1, '!'};
inline constexpr Setting pageCountMethod{'1', 112}; ///< 1 a run without output, 2 a run into a scratch file.
inline constexpr Setting labelsPresetOneCopy{'1', 253, 1, '0', "0"};

// Database server
inline constexpr Setting serverTransactionTries{'1', 81, 3}; ///< 0 means 20.
inline constexpr Setting serverLookUpTries{'1', 101, 3};     ///< 0 means no limit.

// Document numbers: whether the system numbers a kind, and the character with which its numbers begin
inline constexpr Setting voucherSerial{'1', 255, 1, '0', "0"};
inline constexpr Setting voucherPrefix{'1', 256, 1, '1', "A"};
inline constexpr Setting serviceCaseSerial{'1', 257, 1, '0', "0"};
inline constexpr Setting serviceCasePrefix{'1', 258, 1, '1', "S"};
inline constexpr Setting appointmentSerial{'1', 259, 1, '0', "0"};
inline constexpr Setting appointmentPrefix{'1', 260, 1, '1', "D"};
inline constexpr Setting quotationSerial{'1', 283, 1, '0', "0"};
inline constexpr Setting quotationPrefix{'1', 284, 1, '1', "Q"};
inline constexpr Setting chargeSerial{'1', 290, 1, '0', "0"};
inline constexpr Setting chargePrefix{'1', 291, 1, '1', "C"};
inline constexpr Setting ceremonySerial{'1', 292, 1, '0', "0"};
inline constexpr Setting ceremonyPrefix{'1', 293, 1, '1', "G"};
inline constexpr Setting paymentSerial{'1', 294, 1, '0', "0"};
inline constexpr Setting paymentPrefix{'1', 295, 1, '1', "P"};
inline constexpr Setting rentalSerial{'1', 296, 1, '0', "0"};
inline constexpr Setting rentalPrefix{'1', 297, 1, '1', "B"};
inline constexpr Setting returnSerial{'1', 298, 1, '0', "0"};
inline constexpr Setting returnPrefix{'1', 299, 1, '1', "R"};
inline constexpr Setting prospectSerial{'1', 300, 1, '0', "0"};
inline constexpr Setting prospectPrefix{'1', 301, 1, '1', "N"};
inline constexpr Setting customerSerial{'1', 314, 1, '1', "1"}; ///< The one kind for which '1' is the serial.
inline constexpr Setting customerPrefix{'1', 315, 1, '1', "M"};
inline constexpr Setting messageScheme{'5', 49, 1, '0'}; ///< 0 serial, 1 typed, 2 by day, 3 by month.
inline constexpr Setting messagePrefix{'5', 50, 1, '1', "T"};
inline constexpr Setting todoScheme{'5', 97, 1, '0'}; ///< As messageScheme.
inline constexpr Setting todoPrefix{'5', 98, 1, '1', "W"};
inline constexpr Setting messagePreviewScheme{'1', 245}; ///< From 2 on, typing a message's date previews its number.
inline constexpr Setting messagePreviewPrefix{'1', 246};

// Decimals
inline constexpr Setting receiptQuantityDecimals{'1', 250, 1, '1', "0"};
inline constexpr Setting receiptPriceDecimals{'1', 251, 1, '1', "2"};
inline constexpr Setting amountDecimals{'1', 252, 1, '1', "0"};
inline constexpr Setting quantityDecimals{'1', 261, 1, '1', "0"};
inline constexpr Setting priceDecimals{'1', 262, 1, '1', "2"};
inline constexpr Setting totalDecimals{'1', 263, 1, '1', "0"};
inline constexpr Setting creditDecimals{'1', 285, 1, '1', "0"};

// Customers and members
inline constexpr Setting remarkCaptions[] = {{'2', 1, 10}, {'2', 11, 10}, {'2', 21, 10}, {'2', 31, 10}};
inline constexpr Setting memberExtraBlock{'3', 3};
inline constexpr Setting visitsLockedToSalesperson{'1', 302, 1, '1', "0"};

// Goods
inline constexpr Setting dealerPrices{'1', 265, 1, '1', "0"};
inline constexpr Setting dealerPriceNames[] = {
    {'1', 266, 2}, {'1', 268, 2}, {'1', 270, 2}, {'1', 272, 2}, {'1', 274, 2}};
inline constexpr Setting goodsPictureChoice{'1', 287, 1, '1', "0"};  ///< What the settings form offers;
inline constexpr Setting goodsPictureProportional{'2', 287, 1, '0'}; ///< what the picture window obeys.
inline constexpr Setting goodsMatchedByBarcode{'1', 289, 1, '1', "0"};

// Quotations
inline constexpr Setting quotationPriceSource{'1', 264, 1, '1', "0"}; ///< 0 the standard price, 1 the latest quoted.
inline constexpr Setting quotationShowsCurrency{'1', 278};
inline constexpr Setting quotationTaxComputed{'1', 279, 1, '0', "0"};
inline constexpr Setting quotationNetPriceButton{'1', 279};
inline constexpr Setting homeCurrency{'1', 280, 3, '1', "NTD"};
inline constexpr Setting defaultTaxKind{'1', 288, 1, '1', "0"}; ///< 0 triplicate, 1 duplicate, 2 zero tax.

// Cash
inline constexpr Setting paymentsPostVouchers{'1', 303, 1, '1', "1"};
inline constexpr Setting rentalVoucherAccount{'1', 304, 10};

// Customer transfer
inline constexpr Setting transferWizard{'4', 1};
inline constexpr Setting transferInHidden{'4', 2};
inline constexpr Setting transferOutHidden{'4', 3};

// Caller ID and to-do items
inline constexpr Setting callerIdEdition{'5', 1}; ///< 0 off, 1 messages, 2 display, 3 dialling.
inline constexpr Setting callServerFolder{'5', 2, 40, '1', " "};
inline constexpr Setting extensionFromLogin{'5', 42};
inline constexpr Setting extension{'5', 43, 5, '1', " "};
inline constexpr Setting callsOpenTheirForm{'5', 48};
inline constexpr Setting outsideLines{'5', 141, 1, '1', "1"};
inline constexpr Setting callWindowSeconds{'5', 142, 2}; ///< 0 keeps the window open.
inline constexpr Setting todoWizard{'5', 95};

// SMS and mail. The passwords have entries of their own: see Settings::secret.
inline constexpr Setting smsWizard{'5', 51};
inline constexpr Setting smsProvider{'5', 52}; ///< 0 to 2 for ISP1 to ISP3.
inline constexpr Setting smsAccount{'5', 53, 20, '1', " "};
inline constexpr Setting mailWizard{'5', 93};
inline constexpr Setting mailWindowShown{'5', 94};
inline constexpr Setting dunningWizard{'5', 99};
inline constexpr Setting dunningProvider{'5', 100};
inline constexpr Setting dunningAccount{'5', 101, 20, '1', " "};

/// The places reserved for the login password and the two SMS passwords. They are never shown.
inline constexpr Setting passwordPlaces[] = {{'1', 345, 15}, {'5', 73, 20}, {'5', 121, 20}};

/// Every setting above that has a default.
inline constexpr Setting initialised[] = {
    // clang-format off
    renumberAfterRowDelete, dateFormat, nullsShownEmpty, changeLog, structureUpdateAtStart, phraseSource, firstRun,
    passwordChecking, singleLogin, customPictures, labelsPresetOneCopy, voucherSerial, voucherPrefix,
    serviceCaseSerial, serviceCasePrefix, appointmentSerial, appointmentPrefix, quotationSerial, quotationPrefix,
    chargeSerial, chargePrefix, ceremonySerial, ceremonyPrefix, paymentSerial, paymentPrefix, rentalSerial,
    rentalPrefix, returnSerial, returnPrefix, prospectSerial, prospectPrefix, customerSerial, customerPrefix,
    messagePrefix, todoPrefix, receiptQuantityDecimals, receiptPriceDecimals, amountDecimals, quantityDecimals,
    priceDecimals, totalDecimals, creditDecimals, visitsLockedToSalesperson, dealerPrices, goodsPictureChoice,
    goodsMatchedByBarcode, quotationPriceSource, quotationTaxComputed, homeCurrency, defaultTaxKind,
    paymentsPostVouchers, callServerFolder, extension, outsideLines, smsAccount, dunningAccount,
    // clang-format on
};

} // namespace nv::setting
