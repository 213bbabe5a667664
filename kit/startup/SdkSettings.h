#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ZIDIV {

/// The SDK keys and ad-unit ids the kit's facades carry. They belong to the
/// studio's accounts, so they come with the build in a settings file
/// (content/kit/sdk.json), never from code, and no message ever shows one.
/// Until a file supplies them they are placeholders of the right form.
class SdkSettings {
 public:
  std::string tenjinIdentifier = std::string(32, '0');  ///< 32 upper-case letters or digits
  std::string maxSdkKey = std::string(86, '0');         ///< 86 letters, digits, '-' or '_'
  std::string interstitialAdUnitId = std::string(16, '0');  ///< 16 lower-case hexadecimal digits
  std::string rewardedAdUnitId = std::string(16, '0');  ///<  16 lower-case hexadecimal digits
  std::string bannerAdUnitId = std::string(16, '0');  ///<  16 lower-case hexadecimal digits

  /// Under the content folder.
  static constexpr std::string_view kFileName = "kit/sdk.json";

  /// A value that is absent or of the wrong form keeps its placeholder; each
  /// such problem adds a line to `problems` naming the field, never the value.
  /// A field the kit has no use for adds one to `unknown`
  /// ("<fileName>:3:3: bannerAdUnit: unknown field, ignored").
  static SdkSettings Parse(std::string_view text, std::vector<std::string>* problems = nullptr,
                           std::vector<std::string>* unknown = nullptr, const std::string& fileName = "sdk.json");
  /// Reads the file and logs its problems and unknown fields once, naming the file.
  static SdkSettings Load(const std::filesystem::path& file);
  /// Into the facades.
  void Apply() const;
};

}  // namespace ZIDIV
