/*
 * Holds short interface texts as compile-time string pairs, one English and one Hindi, with two
 * helpers that choose between the members of a pair. The choice is made at each call from the
 * language then current, so a caller has to ask again after a language change. Pick returns one of
 * the pointers it was given, while PickShaped returns a new string. Only the name suffix ties a
 * pair together: nothing checks that the two arguments belong to each other.
 */
#pragma once

#include <string>

namespace Zorvik::Localization {

// Fixed texts that do not come from the language files, in English and Hindi pairs. The Hindi is
// stored as written; callers shape it before display.
class LocalizationConstants {
public:
    // `hindi` when the live localiser shows Hindi, else `english`.
    static const char* Pick(const char* english, const char* hindi);
    // Pick, with the Hindi shaped for display.
    static std::string PickShaped(const char* english, const char* hindi);

    // Pass a pair with the English text first; swapped, each language would show the other's text.
    static constexpr const char* YOU_LOST_ENGLISH = "You have lost";
    static constexpr const char* YOU_LOST_HINDI = "आप हार गए";
    static constexpr const char* YOU_WON_ENGLISH = "You have won";
    static constexpr const char* YOU_WON_HINDI = "आप जीत गए";
    // The numbers are part of the text, here 4 players and 3 winners, so another table size needs
    // its own pair.
    static constexpr const char* PLAYER4_3WINNER_ENGLISH = "4 Players/3 Winner";
    static constexpr const char* PLAYER4_3WINNER_HINDI = "4 खिलाड़ी/3 विजेता";
    static constexpr const char* PLAYER2_1WINNER_ENGLISH = "2 Players/1 Winner";
    static constexpr const char* PLAYER2_1WINNER_HINDI = "2 खिलाड़ी/1 विजेता";
    // Both texts begin with a space, so a count can be joined directly in front: "2" and this text
    // give "2 Players Joined".
    static constexpr const char* PLAYERS_JOINED_ENGLISH = " Players Joined";
    static constexpr const char* PLAYERS_JOINED_HINDI = " खिलाड़ी शामिल हुए";
    // Has no leading space, unlike the pair above, so it can stand alone.
    static constexpr const char* JOINED_ENGLISH = "Joined";
    static constexpr const char* JOINED_HINDI = "शामिल हुए";
    // Names the finished state; the next pair is the action that leads to it.
    static constexpr const char* LINKED_ENGLISH = "Linked";
    static constexpr const char* LINKED_HINDI = "लिंक हो गया";
    static constexpr const char* LINK_ENGLISH = "Link";
    static constexpr const char* LINK_HINDI = "लिंक करें";
    static constexpr const char* VERIFIED_ENGLISH = "Verified";
    static constexpr const char* VERIFIED_HINDI = "सत्यापित";
    static constexpr const char* VERIFY_NOW_ENGLISH = "Verify Now";
    static constexpr const char* VERIFY_NOW_HINDI = "अभी सत्यापित करें";
    static constexpr const char* ADD_ENGLISH = "Add";
    static constexpr const char* ADD_HINDI = "जोड़ें";
    // "OTP" stays in Latin letters in the Hindi texts, and PickShaped hands the whole string to
    // the shaper, Latin part included.
    static constexpr const char* OTP_EMPTY_ERROR_ENGLISH = "OTP can not be empty";
    static constexpr const char* OTP_EMPTY_ERROR_HINDI = "OTP खाली नहीं हो सकता";
    // The code length is written into the text and not filled in at run time. A 4-digit code needs
    // this pair and a 6-digit code the next one.
    static constexpr const char* OTP_4_ERROR_ENGLISH = "OTP has to be 4 digits";
    static constexpr const char* OTP_4_ERROR_HINDI = "OTP 4 अंकों का होना चाहिए";
    static constexpr const char* OTP_6_ERROR_ENGLISH = "OTP has to be 6 digits";
    static constexpr const char* OTP_6_ERROR_HINDI = "OTP 6 अंकों का होना चाहिए";
    // The capitals are in the literal itself; TextFormat applies to texts looked up by key, not to
    // these.
    static constexpr const char* ON_ENGLISH = "ON";
    static constexpr const char* ON_HINDI = "चालू";
    static constexpr const char* OFF_ENGLISH = "OFF";
    static constexpr const char* OFF_HINDI = "बंद";
    // Both languages say 4 digits, so this prompt belongs with the 4-digit error text and not with
    // the 6-digit one.
    static constexpr const char* ENTER_OTP_MOBILE_ENGLISH = "Enter 4 digit OTP sent to your Mobile Number.";
    static constexpr const char* ENTER_OTP_MOBILE_HINDI = "आपके मोबाइल नंबर पर भेजा गया 4 अंकों का OTP दर्ज करें।";
    static constexpr const char* ENTER_OTP_EMAIL_ENGLISH = "Enter 4 digit OTP sent to your Email Id.";
    static constexpr const char* ENTER_OTP_EMAIL_HINDI = "आपकी ईमेल आईडी पर भेजा गया 4 अंकों का OTP दर्ज करें।";
    // The four turn positions are whole texts, not a number plus an ending, because the Hindi
    // ordinals are irregular: पहली, दूसरी, तीसरी, चौथी. They take the feminine form to agree with
    // चाल.
    static constexpr const char* FIRST_MOVER_ENGLISH = "First Mover";
    static constexpr const char* FIRST_MOVER_HINDI = "पहली चाल";
    static constexpr const char* SECOND_MOVER_ENGLISH = "Second Mover";
    static constexpr const char* SECOND_MOVER_HINDI = "दूसरी चाल";
    static constexpr const char* THIRD_MOVER_ENGLISH = "Third Mover";
    static constexpr const char* THIRD_MOVER_HINDI = "तीसरी चाल";
    static constexpr const char* FOURTH_MOVER_ENGLISH = "Fourth Mover";
    static constexpr const char* FOURTH_MOVER_HINDI = "चौथी चाल";
    static constexpr const char* ERROR_ENGLISH = "Error";
    static constexpr const char* ERROR_HINDI = "त्रुटि";
    static constexpr const char* NO_INTERNET_ENGLISH =
        "Connection lost. Please connect to wifi or mobile data.";
    // Sentences end with the danda (।), the Hindi full stop, where the English has a period.
    static constexpr const char* NO_INTERNET_HINDI = "कनेक्शन टूट गया। कृपया वाई-फ़ाई या मोबाइल डेटा से जुड़ें।";
    static constexpr const char* INVALID_ROOM_ENGLISH = "The room you have entered is invalid";
    static constexpr const char* INVALID_ROOM_HINDI = "आपने जो रूम दर्ज किया है वह अमान्य है";
    static constexpr const char* LOADING_ENGLISH = "Loading";
    static constexpr const char* LOADING_HINDI = "लोड हो रहा है";
    static constexpr const char* OKAY_ENGLISH = "Okay";
    static constexpr const char* OKAY_HINDI = "ठीक है";
    static constexpr const char* SORRY_ENGLISH = "Sorry";
    static constexpr const char* SORRY_HINDI = "क्षमा करें";
    // The text speaks of a feature prohibited in the player's state and does not mention login, so
    // go by the wording when choosing it.
    static constexpr const char* LOGIN_RESTRICTION_ENGLISH = "This feature is prohibited in your state";
    static constexpr const char* LOGIN_RESTRICTION_HINDI = "यह सुविधा आपके राज्य में प्रतिबंधित है";
    static constexpr const char* EXIT_ENGLISH = "Exit";
    static constexpr const char* EXIT_HINDI = "बाहर निकलें";
    // The short form in capitals; the full sentence is the pair that follows.
    static constexpr const char* BANNED_ENGLISH = "USER BANNED!";
    static constexpr const char* BANNED_HINDI = "उपयोगकर्ता प्रतिबंधित!";
    static constexpr const char* BANNED_MESSAGE_ENGLISH = "You have been banned from playing the game";
    static constexpr const char* BANNED_MESSAGE_HINDI = "आपको यह गेम खेलने से प्रतिबंधित कर दिया गया है";
    static constexpr const char* MY_PROFILE_ENGLISH = "My Profile";
    static constexpr const char* MY_PROFILE_HINDI = "मेरी प्रोफ़ाइल";
    static constexpr const char* PLAYERS_PROFILE_ENGLISH = "Player's Profile";
    static constexpr const char* PLAYERS_PROFILE_HINDI = "खिलाड़ी की प्रोफ़ाइल";
    // This pair and the email pair end in a colon and a space in both languages, so the value can
    // follow at once.
    static constexpr const char* PHONE_ENGLISH = "Phone: ";
    static constexpr const char* PHONE_HINDI = "फ़ोन: ";
    static constexpr const char* EMAIL_ENGLISH = "Email: ";
    static constexpr const char* EMAIL_HINDI = "ईमेल: ";
    static constexpr const char* PROCESSING_ENGLISH = "Processing";
    static constexpr const char* PROCESSING_HINDI = "प्रक्रिया जारी है";
    // Has no leading space, unlike " Players Joined", so a caller that puts a count in front must
    // add one.
    static constexpr const char* PLAYERS_PLAYING_ENGLISH = "Players Playing";
    static constexpr const char* PLAYERS_PLAYING_HINDI = "खिलाड़ी खेल रहे हैं";
    static constexpr const char* CANCEL_ENGLISH = "CANCEL";
    static constexpr const char* CANCEL_HINDI = "रद्द करें";
    // Word order differs between the languages: English puts "in" before the time, while में
    // follows it, as in "in 5 sec" and "5 सेकंड में". Code that joins the parts needs an order for
    // each language.
    static constexpr const char* IN_ENGLISH = "in";
    static constexpr const char* IN_HINDI = "में";
    static constexpr const char* SEC_ENGLISH = "sec";
    static constexpr const char* SEC_HINDI = "सेकंड";
    static constexpr const char* TRANSACTION_ID_ENGLISH = "Transaction ID";
    static constexpr const char* TRANSACTION_ID_HINDI = "लेन-देन आईडी";
    static constexpr const char* SUCCESSFUL_ENGLISH = "Successful";
    static constexpr const char* SUCCESSFUL_HINDI = "सफल";
    static constexpr const char* FAILED_ENGLISH = "Failed";
    static constexpr const char* FAILED_HINDI = "विफल";
    static constexpr const char* PAYMENT_METHOD_ENGLISH = "Payment Method";
    static constexpr const char* PAYMENT_METHOD_HINDI = "भुगतान का तरीका";

    // Payment kinds: shown in English whatever the language.
    static constexpr const char* UPI_ENGLISH = "UPI";
    // The payment kinds have no Hindi twin, so they are used directly and not through Pick.
    static constexpr const char* BANK_ACCOUNT_ENGLISH = "Bank Account";
    static constexpr const char* NET_BANKING_ENGLISH = "Net Banking";
    static constexpr const char* CARD_ENGLISH = "Card";

    static constexpr const char* RANK_ENGLISH = "Rank";
    static constexpr const char* RANK_HINDI = "रैंक";
    // Three balances (bonus, winnings, added amount) each have a debit and a credit pair. In Hindi
    // the direction sits in two places, से with काटा गया for a debit and में with जमा किया गया for
    // a credit, so both must change together.
    static constexpr const char* DEBIT_BONUS_ENGLISH = "Debited from bonus";
    static constexpr const char* DEBIT_BONUS_HINDI = "बोनस से काटा गया";
    static constexpr const char* CREDIT_BONUS_ENGLISH = "Credited to bonus";
    static constexpr const char* CREDIT_BONUS_HINDI = "बोनस में जमा किया गया";
    static constexpr const char* DEBIT_WINNING_ENGLISH = "Debited from winnings";
    static constexpr const char* DEBIT_WINNING_HINDI = "जीती हुई राशि से काटा गया";
    static constexpr const char* CREDIT_WINNING_ENGLISH = "Credited to winnings";
    static constexpr const char* CREDIT_WINNING_HINDI = "जीती हुई राशि में जमा किया गया";
    static constexpr const char* DEBIT_ADDED_AMOUNT_ENGLISH = "Debited from added amount";
    static constexpr const char* DEBIT_ADDED_AMOUNT_HINDI = "जोड़ी गई राशि से काटा गया";
    static constexpr const char* CREDIT_ADDED_AMOUNT_ENGLISH = "Credited to added amount";
    static constexpr const char* CREDIT_ADDED_AMOUNT_HINDI = "जोड़ी गई राशि में जमा किया गया";
    static constexpr const char* TOURNAMENT_ID_ENGLISH = "Tournament ID";
    static constexpr const char* TOURNAMENT_ID_HINDI = "टूर्नामेंट आईडी";
    // The Hindi means "period of calculation" and is not a word-for-word match; it has no
    // counterpart to "from".
    static constexpr const char* CALCULATED_FROM_ENGLISH = "Calculated from";
    static constexpr const char* CALCULATED_FROM_HINDI = "गणना की अवधि";
    // The same words recur inside the TDS text below in both languages, so a change of term has to
    // be made in both pairs.
    static constexpr const char* TAXABLE_NET_WINNINGS_ENGLISH = "Taxable Net Winnings";
    static constexpr const char* TAXABLE_NET_WINNINGS_HINDI = "कर योग्य शुद्ध जीत";
    // The 30% is plain text and follows no calculation; a different rate means editing both
    // literals.
    static constexpr const char* TDS_DEDUCTION_ENGLISH = "TDS DEDUCTION (30% of Taxable Net Winnings)";
    static constexpr const char* TDS_DEDUCTION_HINDI = "TDS कटौती (कर योग्य शुद्ध जीत का 30%)";
    // The 20 MB is only stated here. Nothing in this class enforces it, so the text has to be kept
    // equal to the limit in use.
    static constexpr const char* IMAGE_LIMIT_ENGLISH =
        "Image size exceeds 20 MB. Please upload a smaller image.";
    static constexpr const char* IMAGE_LIMIT_HINDI = "छवि का आकार 20 MB से अधिक है। कृपया छोटी छवि अपलोड करें।";
};

}  // namespace Zorvik::Localization
