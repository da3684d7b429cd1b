/*
 * Writes a tree depth first and reads it back by the same recursion, filling each child in place.
 * The checksum is compared only after the whole tree has been read, since only then is its
 * position known.
 */
#include "core/digest.h"
#include "core/sml_forms.h"

namespace {

void WriteNode(const SMLnode& node, ByteWriter& writer) {
  writer.U8(static_cast<std::uint8_t>(node.kind())).Block(AsBytes(node.name()));
  switch (node.kind()) {
    case SMLnode::Kind::kText: writer.Block(AsBytes(node.Text())); break;
    case SMLnode::Kind::kBinary: writer.Block(node.Binary()); break;
    case SMLnode::Kind::kElement:
      writer.U32(node.ChildCount());
      for (const SMLnode& child : node) WriteNode(child, writer);
  }
}

bool ReadNode(ByteReader& reader, SMLnode& node, int depth) {
  const auto kind = static_cast<SMLnode::Kind>(reader.U8());
  node.SetName(LowerSmlName(AsText(reader.Block())));
  switch (kind) {
    case SMLnode::Kind::kText: node.SetText(AsText(reader.Block())); break;
    case SMLnode::Kind::kBinary: node.SetBinary(reader.Block()); break;
    case SMLnode::Kind::kElement:
      for (std::uint32_t left = reader.U32(); left > 0; --left) {
        // The root is at depth 1, so a node at depth 200 may exist but may not have children.
        if (depth == kDeepestSmlNesting) return false;
        if (!ReadNode(reader, node.AddElement({}), depth + 1)) return false;
      }
      break;
    // Any byte can be cast to Kind, so an unknown kind ends up here.
    default: return false;
  }
  return reader.ok();
}

}  // namespace

std::string WriteSmlBinary(const SMLnode& root) {
  ByteWriter writer;
  WriteNode(root, writer.U8(0));
  // The CRC is computed before it is appended, so it does not cover itself.
  writer.U32(Crc32OfBuffer(writer.bytes()));
  return std::string(AsText(writer.bytes()));
}

SmlReading ReadSmlBinary(ByteSpan bytes) {
  ByteReader reader(bytes);
  SMLnode root;
  if (reader.U8() != 0 || !ReadNode(reader, root, 1)) return {};
  // Must come before the CRC is read, while the position still marks the end of the tree.
  const std::uint32_t crc = Crc32OfBuffer(bytes.first(reader.position()));
  if (reader.U32() != crc || !reader.ok()) return {};
  return {std::move(root), reader.position()};
}
