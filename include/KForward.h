/// \file
/// Forward declarations of the host types that the parser interfaces name.
#pragma once

/// The plug-in's interfaces and records and the host library types they name.
namespace Kestrune {

class CKPropertyVault;
class IKServicesManager;
class IKPresetSink;
struct KCustomData;
struct KCropRect;

/// Media kinds on the interface; the file says "Audio" and "Video".
enum KMediaKind : int { KMediaKind_Audio = 0, KMediaKind_Video = 1 };

}  // namespace Kestrune
