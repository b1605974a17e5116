// The texts of the dialogue.
#pragma once

namespace kavenor::messages {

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

inline constexpr const char* kResultFile = "result.txt";
inline constexpr const char* kListingFile = "isomat.txt";

}  // namespace kavenor::messages
