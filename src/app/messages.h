// The texts of the dialogue.
#pragma once

namespace kavenor::messages {

// The tag that begins every report line of the program.
inline constexpr const char* kReportTag = "kavenor";

inline constexpr const char* kTitle = "Kavenor";
inline constexpr const char* kDescription =
    "Read adjacent matrix of vertices of fullrene outputted by CaGe (.w0d) and "
    "calculate eigenvalues then generate fingerprints";
inline constexpr const char* kAuthorLine =
    "Written by the kavenor developers, 2026";
inline constexpr const char* kAskFileName = "Input filename";
inline constexpr const char* kLoadingResults =
    "The fingerprints will be loaded from result.txt directly";
inline constexpr const char* kAskAtoms = "Input number of atoms";
inline constexpr const char* kAskIsomers =
    "Input number of isomers recorded in this file";
inline constexpr const char* kAskListing =
    "If also output reformatted adjacent matrix? 0/1=no/yes";
inline constexpr const char* kPleaseWait = "Please wait...";
inline constexpr const char* kResultsDone =
    "Done! The results shown above have also been outputted to result.txt in "
    "current folder";
inline constexpr const char* kListingDone =
    "Reformatted adjacent matrix has been outputted to isomat.txt in current "
    "folder";
inline constexpr const char* kAskOtherFile =
    "Make connection for the result with which file?";
inline constexpr const char* kPressEnter = "Press Enter to exit";
// The final wait's own prompt, after kPressEnter.
inline constexpr const char* kContinue = "(press Enter to continue)";

// The matching.
inline constexpr const char* kPairingHeading =
    "The connection between isomers recorded in the two files";
inline constexpr const char* kPairingColumns =
    "     Current file                   Another file";
inline constexpr const char* kPairArrow = "           -------->";
inline constexpr const char* kNoPartnerBefore = "Warning: Cannot find connection for isomer";
inline constexpr const char* kNoPartnerAfter = " of current file";
inline constexpr const char* kNoPartnerMark = "  ????????";
inline constexpr const char* kLinkedBefore = "Warning: The isomer";
inline constexpr const char* kLinkedMiddle = " in another file has already linked to isomer";
inline constexpr const char* kLinkedAfter = " in current file";
inline constexpr const char* kRelationDone =
    "Done! The relationship shown above has also been outputted to relat.txt "
    "in current folder";
inline constexpr const char* kAdviceTighten =
    "You may need to tighten the criteria for comparison";
inline constexpr const char* kAdviceLower = "You may need to lower the criteria for comparison";

inline constexpr const char* kResultFile = "result.txt";
inline constexpr const char* kListingFile = "isomat.txt";
inline constexpr const char* kRelationFile = "relat.txt";

}  // namespace kavenor::messages
