#pragma once

#include <string_view>
#include <utility>

#include "models/form_error.h"
#include "screens/common/ui_text.h"

// The labels that only one screen uses, each with its English text and its Lao twin.

namespace pos_text {
inline constexpr Bilingual kTable{"Table", "ໂຕະ"};
inline constexpr Bilingual kItem{"Item", "ລາຍການ"};
inline constexpr Bilingual kTip{"Tip", "ຄ່າບໍລິການ"};
inline constexpr Bilingual kSubtotal{"Subtotal", "ລວມຍ່ອຍ"};
inline constexpr Bilingual kDiscount{"discount", "ສ່ວນຫຼຸດ"};
inline constexpr Bilingual kService{"service", "ຄ່າບໍລິການ"};
inline constexpr Bilingual kTax{"tax", "ພາສີ"};
inline constexpr Bilingual kVoidOrder{"Void order", "ຍົກເລີກອໍເດີ"};
inline constexpr Bilingual kItems{"items", "ລາຍການ"};
inline constexpr Bilingual kDiscountInput{"Discount", "ສ່ວນຫຼຸດ"};
inline constexpr Bilingual kPaymentMethod{"Payment method:", "ວິທີຊຳລະ:"};
inline constexpr Bilingual kCancel{"Cancel", "ຍົກເລີກ"};
inline constexpr Bilingual kModifiers{"Modifiers", "ຕົວເລືອກເພີ່ມເຕີມ"};
inline constexpr Bilingual kEnterPreparationInstructionsOrOptions{
    "Enter preparation instructions or options, separated by commas.",
    "ປ້ອນຄຳແນະນຳໃນການກະກຽມ ຫຼື ຕົວເລືອກ ໂດຍຄັ່ນດ້ວຍຈຸດ."};
inline constexpr Bilingual kNoOnionExtraSpicySauce{"No onion, extra spicy, sauce on side…",
                                                   "ບໍ່ໃສ່ຜັກບົ່ວ, ເຜັດພິເສດ, ແຍກນ້ຳຈິ້ມ…"};
inline constexpr Bilingual kSaveModifiers{"Save modifiers", "ບັນທຶກຕົວເລືອກ"};
inline constexpr Bilingual kThisPermanentActionWillBe{
    "This permanent action will be recorded in the audit log.",
    "ການດຳເນີນການຖາວອນນີ້ຈະຖືກບັນທຶກໃນປະຫວັດການກວດສອບ."};
inline constexpr Bilingual kRequiredReason{"Required reason…", "ກະລຸນາລະບຸເຫດຜົນ…"};
inline constexpr Bilingual kVoiding{"Voiding…", "ກຳລັງຍົກເລີກ…"};
inline constexpr Bilingual kConfirmVoid{"Confirm void", "ຢືນຢັນການຍົກເລີກ"};
inline constexpr Bilingual kOf{"of", "ຈາກ"};
inline constexpr Bilingual kChooseHowManyOfEach{
    "Choose how many of each item go on this check; the rest stays on the order.",
    "ເລືອກຈຳນວນຂອງແຕ່ລະລາຍການໃສ່ບິນນີ້; ລາຍການທີ່ເຫຼືອຈະຢູ່ໃນອໍເດີເດີມ."};
inline constexpr Bilingual kSplitTotal{"Split total", "ລວມບິນນີ້"};
inline constexpr Bilingual kCharging{"Charging…", "ກຳລັງຮຽກເກັບ…"};
inline constexpr Bilingual kChargeSplit{"Charge split", "ຮຽກເກັບບິນນີ້"};
inline constexpr Bilingual kSendKitchen{"Send kitchen", "ສົ່ງເຂົ້າຄົວ"};
inline constexpr Bilingual kMarkReady{"Mark ready", "ໝາຍວ່າພ້ອມແລ້ວ"};
inline constexpr Bilingual kStartBilling{"Start billing", "ເລີ່ມຄິດໄລ່ເງິນ"};
inline constexpr Bilingual kMove{"Move", "ຍ້າຍ"};
inline constexpr Bilingual kMerge{"Merge", "ລວມອໍເດີ"};
inline constexpr Bilingual kMergeHere{"Merge here", "ລວມໄວ້ທີ່ນີ້"};
inline constexpr Bilingual kCancelMerge{"Cancel merge", "ຍົກເລີກການລວມ"};
inline constexpr Bilingual kCancelMove{"Cancel move", "ຍົກເລີກການຍ້າຍ"};
inline constexpr Bilingual kEditing{"Editing", "ກຳລັງແກ້ໄຂ"};
inline constexpr Bilingual kResume{"Resume", "ເປີດຕໍ່"};
inline constexpr Bilingual kVoid{"Void", "ຍົກເລີກ"};
inline constexpr Bilingual kMoveOrderToTable{"Move order to table:", "ຍ້າຍອໍເດີໄປໂຕະ:"};
inline constexpr Bilingual kNoHeldOrActiveOrders{"No held or active orders",
                                                 "ບໍ່ມີອໍເດີທີ່ພັກໄວ້ ຫຼື ກຳລັງໃຊ້ງານ"};
inline constexpr Bilingual kActiveOrders{"Active orders:", "ອໍເດີທີ່ກຳລັງໃຊ້ງານ:"};
inline constexpr Bilingual kLoadingOrders{"Loading orders…", "ກຳລັງໂຫຼດອໍເດີ…"};
}  // namespace pos_text

namespace users_text {
inline constexpr Bilingual kSignedIn{"Signed in", "ກຳລັງໃຊ້ງານ"};
inline constexpr Bilingual kEdit{"Edit", "ແກ້ໄຂ"};
inline constexpr Bilingual kActive{"Active", "ເປີດໃຊ້ງານ"};
inline constexpr Bilingual kInactive{"Inactive", "ປິດໃຊ້ງານ"};
inline constexpr Bilingual kUsers{"Users", "ຜູ້ໃຊ້"};
inline constexpr Bilingual kManageStaffWhoCanSign{"Manage staff who can sign in on this register.",
                                                  "ຈັດການພະນັກງານທີ່ສາມາດເຂົ້າລະບົບເຄື່ອງນີ້ໄດ້."};
inline constexpr Bilingual kNewUser{"+ Create user", "+ ສ້າງຜູ້ໃຊ້"};
inline constexpr Bilingual kEditUser{"Edit user", "ແກ້ໄຂຜູ້ໃຊ້"};
inline constexpr Bilingual kCreateUser{"Create user", "ສ້າງຜູ້ໃຊ້"};
inline constexpr Bilingual kUpdateThisAccountLeaveThe{
    "Update this account. Leave the password blank to keep the current password.",
    "ແກ້ໄຂບັນຊີນີ້. ປ່ອຍລະຫັດຜ່ານຫວ່າງໄວ້ເພື່ອໃຊ້ລະຫັດເກົ່າ."};
inline constexpr Bilingual kCreateAStaffOrAdministrator{
    "Create a staff or administrator account for this restaurant.",
    "ສ້າງບັນຊີພະນັກງານ ຫຼື ຜູ້ດູແລສຳລັບຮ້ານນີ້."};
inline constexpr Bilingual kRole{"Role", "ສິດຜູ້ໃຊ້"};
inline constexpr Bilingual kStaff{"Staff", "ພະນັກງານ"};
inline constexpr Bilingual kAdmin{"Admin", "ຜູ້ດູແລ"};
inline constexpr Bilingual kStatus{"Status", "ສະຖານະ"};
inline constexpr Bilingual kCancel{"Cancel", "ຍົກເລີກ"};
inline constexpr Bilingual kSaveChanges{"Save changes", "ບັນທຶກການແກ້ໄຂ"};
inline constexpr Bilingual kCreating{"Creating…", "ກຳລັງສ້າງ…"};
inline constexpr Bilingual kName{"Name", "ຊື່"};
inline constexpr Bilingual kStaffName{"Staff name", "ຊື່ພະນັກງານ"};
inline constexpr Bilingual kUsername{"Username", "ຊື່ຜູ້ໃຊ້"};
inline constexpr Bilingual kPassword{"Password", "ລະຫັດຜ່ານ"};
inline constexpr Bilingual kLeaveBlankToKeepCurrent{"Leave blank to keep current password",
                                                    "ປ່ອຍຫວ່າງໄວ້ເພື່ອໃຊ້ລະຫັດຜ່ານເດີມ"};
inline constexpr Bilingual kAtLeast8Characters{"At least 8 characters", "ຢ່າງໜ້ອຍ 8 ຕົວອັກສອນ"};
}  // namespace users_text

namespace start_text {
inline constexpr const char* kLanguageInBoth = "Language / ພາສາ";
inline constexpr Bilingual kRestaurantName{"Restaurant name", "ຊື່ຮ້ານອາຫານ"};
inline constexpr Bilingual kRestaurantNamePlaceholder{"My Restaurant", "ຮ້ານອາຫານຂອງຂ້ອຍ"};
inline constexpr Bilingual kRestaurantPhoneOptional{"Restaurant phone (optional)",
                                                    "ເບີໂທຮ້ານອາຫານ (ບໍ່ບັງຄັບ)"};
inline constexpr Bilingual kPhonePlaceholder{"+856 20 5555 5555", "+856 20 5555 5555"};
inline constexpr Bilingual kYourName{"Your name", "ຊື່ຂອງທ່ານ"};
inline constexpr Bilingual kOwnerNamePlaceholder{"Owner name", "ຊື່ເຈົ້າຂອງຮ້ານ"};
inline constexpr Bilingual kUsername{"Username", "ຊື່ຜູ້ໃຊ້"};
inline constexpr Bilingual kUsernamePlaceholder{"owner", "ເຈົ້າຂອງຮ້ານ"};
inline constexpr Bilingual kPassword{"Password", "ລະຫັດຜ່ານ"};
inline constexpr Bilingual kPasswordPlaceholder{"At least 8 characters", "ຢ່າງໜ້ອຍ 8 ຕົວອັກສອນ"};
inline constexpr Bilingual kConfirmPassword{"Confirm password", "ຢືນຢັນລະຫັດຜ່ານ"};
inline constexpr Bilingual kRepeatPasswordPlaceholder{"Repeat password", "ປ້ອນລະຫັດຜ່ານອີກຄັ້ງ"};
inline constexpr Bilingual kPreparingLocalDatabase{"Preparing local database…",
                                                   "ກຳລັງກະກຽມຖານຂໍ້ມູນໃນເຄື່ອງ…"};
inline constexpr Bilingual kSignInToOpenThe{"Sign in to open the register", "ເຂົ້າລະບົບເພື່ອເປີດໜ້າຂາຍ"};
inline constexpr Bilingual kSignIn{"Sign in", "ເຂົ້າລະບົບ"};
inline constexpr Bilingual kSigningIn{"Signing in…", "ກຳລັງເຂົ້າລະບົບ…"};
inline constexpr Bilingual kSetUpYourRestaurant{"Set up your restaurant", "ຕັ້ງຄ່າຮ້ານອາຫານຂອງທ່ານ"};
inline constexpr Bilingual kCreateTheFirstAdministratorAccount{
    "Create the first administrator account. Everything stays on this device.",
    "ສ້າງບັນຊີຜູ້ດູແລຄົນທຳອິດ. ຂໍ້ມູນທັງໝົດຈະຢູ່ໃນອຸປະກອນນີ້."};
inline constexpr Bilingual kCreateRestaurant{"Create restaurant", "ສ້າງຮ້ານອາຫານ"};
inline constexpr Bilingual kCreating{"Creating…", "ກຳລັງສ້າງ…"};
}  // namespace start_text

namespace menu_text {
inline constexpr Bilingual kTitle{"Restaurant Menu", "ເມນູຮ້ານອາຫານ"};
inline constexpr Bilingual kItemsWord{"items", "ລາຍການ"};
inline constexpr Bilingual kActiveWord{"active", "ລາຍການເປີດໃຊ້ງານ"};
inline constexpr Bilingual kOpenOrder{"Open current order", "ເປີດລາຍການສັ່ງປັດຈຸບັນ"};
inline constexpr Bilingual kNewItem{"+ New menu item", "+ ເພີ່ມລາຍການເມນູ"};
inline constexpr Bilingual kSearch{"Search menu items…", "ຄົ້ນຫາລາຍການອາຫານ…"};
inline constexpr Bilingual kActive{"Active", "ເປີດໃຊ້ງານ"};
inline constexpr Bilingual kInactive{"Inactive", "ປິດໃຊ້ງານ"};
inline constexpr Bilingual kAddToOrder{"Add to order", "ເພີ່ມໃສ່ລາຍການສັ່ງ"};
inline constexpr Bilingual kEdit{"Edit", "ແກ້ໄຂ"};
inline constexpr Bilingual kEditTitle{"Edit menu item", "ແກ້ໄຂລາຍການເມນູ"};
inline constexpr Bilingual kNewTitle{"Add menu item", "ເພີ່ມລາຍການເມນູ"};
inline constexpr Bilingual kEditSubtitle{
    "Update this item's name, category, price, or availability.",
    "ປ່ຽນຊື່, ໝວດໝູ່, ລາຄາ ຫຼື ສະຖານະຂອງລາຍການນີ້."};
inline constexpr Bilingual kNewSubtitle{"Add a new item to the restaurant menu.",
                                        "ເພີ່ມລາຍການໃໝ່ໃສ່ເມນູຮ້ານອາຫານ."};
inline constexpr Bilingual kName{"Name", "ຊື່"};
inline constexpr Bilingual kNamePlaceholder{"Chicken soup", "ແກງໄກ່"};
inline constexpr Bilingual kCategory{"Category", "ໝວດໝູ່"};
inline constexpr Bilingual kSelectCategory{"Select category", "ເລືອກໝວດໝູ່"};
inline constexpr Bilingual kNewCategory{"Add missing category…", "ເພີ່ມໝວດໝູ່ໃໝ່…"};
inline constexpr Bilingual kAddCategory{"+ Add category", "+ ເພີ່ມໝວດໝູ່"};
inline constexpr Bilingual kAdding{"Adding…", "ກຳລັງເພີ່ມ…"};
inline constexpr Bilingual kPrice{"Price", "ລາຄາ"};
inline constexpr Bilingual kStatus{"Status", "ສະຖານະ"};
inline constexpr Bilingual kCancel{"Cancel", "ຍົກເລີກ"};
inline constexpr Bilingual kSaveChanges{"Save changes", "ບັນທຶກການແກ້ໄຂ"};
inline constexpr Bilingual kAddItem{"Add item", "ເພີ່ມລາຍການ"};
inline constexpr Bilingual kSaving{"Saving…", "ກຳລັງບັນທຶກ…"};
}  // namespace menu_text

namespace settings_text {
inline constexpr Bilingual kLanguage{"Language", "ພາສາ"};
}  // namespace settings_text

// The Lao twins of the form errors that the first-run and sign-in cards show; their English is
// english_text's. A kind without a twin is a -Wswitch warning, an error in CI.
namespace form_error_text {
constexpr std::string_view lao(FormError error) {
  switch (error) {
    case FormError::PasswordsDoNotMatch:
      return "ລະຫັດຜ່ານບໍ່ກົງກັນ";
    case FormError::AccountInactive:
      return "ບັນຊີນີ້ຖືກປິດໃຊ້ງານ";
    case FormError::RestaurantNameRequired:
      return "ກະລຸນາປ້ອນຊື່ຮ້ານອາຫານ";
    case FormError::NameAndUsernameRequired:
      return "ກະລຸນາປ້ອນຊື່ ແລະ ຊື່ຜູ້ໃຊ້";
    case FormError::UsernameHasSpaces:
      return "ຊື່ຜູ້ໃຊ້ຕ້ອງບໍ່ມີຊ່ອງຫວ່າງ";
    case FormError::IncorrectCredentials:
      return "ຊື່ຜູ້ໃຊ້ ຫຼື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ";
    case FormError::UsernameInUse:
      return "ຊື່ຜູ້ໃຊ້ນີ້ຖືກໃຊ້ແລ້ວ";
    case FormError::CredentialsMissing:
      return "ກະລຸນາປ້ອນຊື່ຜູ້ໃຊ້ ແລະ ລະຫັດຜ່ານ";
    case FormError::PasswordTooShort:
      return "ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 8 ຕົວອັກສອນ";
    case FormError::SetupAlreadyCompleted:
      return "ການຕັ້ງຄ່າຮ້ານອາຫານສຳເລັດແລ້ວ";
    case FormError::RestaurantPhoneTooLong:
      return "ເບີໂທຮ້ານອາຫານຕ້ອງບໍ່ເກີນ 40 ຕົວອັກສອນ";
  }
  std::unreachable();
}
}  // namespace form_error_text
