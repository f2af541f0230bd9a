#pragma once

namespace Vostrel {

// How a dictation listens: while the key is held, or locked on until finished.
enum class TranscribeMode { holding, handsFree };

} // namespace Vostrel
