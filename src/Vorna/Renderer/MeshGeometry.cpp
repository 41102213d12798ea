#include "Vorna/Renderer/MeshGeometry.h"

#include "Vorna/Serialization/StreamReader.h"
#include "Vorna/Serialization/StreamWriter.h"

namespace Vorna {

void Submesh::Serialize(StreamWriter* stream, const Submesh& submesh)
{
	stream->WriteRaw(submesh.BaseVertex);
	stream->WriteRaw(submesh.BaseIndex);
	stream->WriteRaw(submesh.MaterialIndex);
	stream->WriteRaw(submesh.IndexCount);
	stream->WriteRaw(submesh.VertexCount);
	stream->WriteRaw(submesh.Transform);
	stream->WriteRaw(submesh.LocalTransform);
	stream->WriteRaw(submesh.BoundingBox);
	stream->WriteString(submesh.NodeName);
	stream->WriteString(submesh.MeshName);
	stream->WriteRaw<uint8_t>(submesh.IsRigged ? 1 : 0);
}

void Submesh::Deserialize(StreamReader* stream, Submesh& submesh)
{
	uint8_t rigged = 0;
	stream->ReadRaw(submesh.BaseVertex) && stream->ReadRaw(submesh.BaseIndex) && stream->ReadRaw(submesh.MaterialIndex) &&
		stream->ReadRaw(submesh.IndexCount) && stream->ReadRaw(submesh.VertexCount) && stream->ReadRaw(submesh.Transform) &&
		stream->ReadRaw(submesh.LocalTransform) && stream->ReadRaw(submesh.BoundingBox) && stream->ReadString(submesh.NodeName) &&
		stream->ReadString(submesh.MeshName) && stream->ReadRaw(rigged);
	submesh.IsRigged = rigged != 0;
}

void MeshNode::Serialize(StreamWriter* stream, const MeshNode& node)
{
	stream->WriteRaw(node.Parent);
	stream->WriteArray(node.Children);
	stream->WriteArray(node.Submeshes);
	stream->WriteString(node.Name);
	stream->WriteRaw(node.LocalTransform);
}

void MeshNode::Deserialize(StreamReader* stream, MeshNode& node)
{
	stream->ReadRaw(node.Parent) && stream->ReadArray(node.Children) && stream->ReadArray(node.Submeshes) && stream->ReadString(node.Name) &&
		stream->ReadRaw(node.LocalTransform);
}

} // namespace Vorna
