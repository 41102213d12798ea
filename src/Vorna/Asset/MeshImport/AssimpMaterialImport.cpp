#include "Vorna/Asset/MeshImport/AssimpMaterialImport.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/ColorSpace.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/TextureImporter.h"
#include "Vorna/Utilities/FileSystem.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <cstring>
#include <mutex>

namespace Vorna {

namespace {

Ref<Shader> StaticPBRShader()
{
	const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary();
	if (library && library->GetShaders().contains("VornaPBR_Static"))
		return library->Get("VornaPBR_Static");
	return nullptr;
}

Ref<MaterialAsset> MakeMaterialAsset(const std::string& name)
{
	// The material is made in place on the shader: a copy would bake binding sets, which a run
	// without a graphics device cannot.
	const Ref<MaterialAsset> asset = Ref<MaterialAsset>::Create(false);
	asset->SetMaterial(Ref<Material>::Create(StaticPBRShader(), name));
	asset->SetDefaults();
	return asset;
}

// One import's texture loading: bound to the model file and its scene.
class TextureLoader
{
public:
	TextureLoader(const aiScene& scene, const std::filesystem::path& meshPath, std::vector<AssetHandle>& madeAssets)
		: m_Scene(scene), m_MeshPath(meshPath), m_Folder(meshPath.parent_path()), m_MadeAssets(madeAssets)
	{
	}

	// Never fails: a texture that cannot be made gives the shared error texture.
	AssetHandle Import(const std::string& path)
	{
		const auto [embedded, index] = m_Scene.GetEmbeddedTextureAndIndex(path.c_str());
		(void)index;
		if (!embedded)
			return Register(Texture2D::Create(Specification(path), FileBeside(path)));
		// Assimp stores a compressed image (a whole file) with a height of 0, whatever its format
		// hint says ("png", "PNG", "jpg", "jpeg", ...): the decoder knows the format by its bytes.
		if (embedded->mHeight == 0)
			return DecodeEmbedded(*embedded, path);
		return CopyRawEmbedded(*embedded, path);
	}

	// A roughness map made from a shininess (glossiness) map: the colour channels turned over.
	AssetHandle ImportInverted(const std::string& path)
	{
		TextureSpecification specification = Specification(path);
		Buffer pixels;
		if (const aiTexture* embedded = m_Scene.GetEmbeddedTexture(path.c_str()))
		{
			if (!embedded->pcData)
				return Utils::GetOrCreateErrorTextureHandle();
			if (embedded->mHeight == 0)
				pixels = TextureImporter::ToBufferFromMemory(Buffer(embedded->pcData, embedded->mWidth), specification.Format, specification.Width, specification.Height);
			else
			{
				specification.Width = embedded->mWidth;
				specification.Height = embedded->mHeight;
				pixels.Allocate(uint64_t(embedded->mWidth) * embedded->mHeight * 4);
				std::memcpy(pixels.Data, embedded->pcData, pixels.Size);
			}
			if (!pixels)
				return Utils::GetOrCreateErrorTextureHandle();
		}
		else
		{
			pixels = TextureImporter::ToBufferFromFile(FileBeside(path), specification.Format, specification.Width, specification.Height);
		}
		if (pixels && specification.Format == ImageFormat::RGBA)
		{
			for (uint64_t texel = 0; texel + 4 <= pixels.Size; texel += 4)
				for (uint64_t channel = 0; channel < 3; ++channel)
					pixels.Data[texel + channel] = static_cast<byte>(255 - pixels.Data[texel + channel]);
		}
		else if (pixels)
		{
			VN_CORE_WARN_TAG("Mesh", "Shininess map '{}' in {} is not 8-bit; used as roughness without inversion", path, m_MeshPath.string());
		}
		const AssetHandle handle = Register(Texture2D::Create(specification, pixels));
		pixels.Release();
		return handle;
	}

private:
	static TextureSpecification Specification(const std::string& path)
	{
		TextureSpecification specification;
		specification.Format = ImageFormat::RGBA;
		specification.DebugName = path;
		return specification;
	}

	// The path as the material gives it under the model's folder, else its file name there
	// (exporters often keep the folder of the machine the model was made on).
	std::filesystem::path FileBeside(const std::string& path) const
	{
		const std::filesystem::path file = m_Folder / path;
		if (FileSystem::Exists(file))
			return file;
		return m_Folder / file.filename();
	}

	AssetHandle DecodeEmbedded(const aiTexture& embedded, const std::string& path)
	{
		TextureSpecification specification = Specification(path);
		uint32_t width = 0;
		uint32_t height = 0;
		// A compressed texture's size in bytes is its width.
		Buffer pixels = embedded.pcData ? TextureImporter::ToBufferFromMemory(Buffer(embedded.pcData, embedded.mWidth), specification.Format, width, height) : Buffer();
		if (!pixels || width == 0 || height == 0)
		{
			VN_CORE_ERROR_TAG("Mesh", "Failed to decode embedded {} texture '{}' in {}; substituting error texture", embedded.achFormatHint, path, m_MeshPath.string());
			pixels.Release();
			return Utils::GetOrCreateErrorTextureHandle();
		}
		specification.Width = width;
		specification.Height = height;
		const AssetHandle handle = Register(Texture2D::Create(specification, pixels));
		pixels.Release();
		return handle;
	}

	AssetHandle CopyRawEmbedded(const aiTexture& embedded, const std::string& path)
	{
		if (embedded.mWidth == 0 || embedded.mHeight == 0 || !embedded.pcData)
		{
			VN_CORE_ERROR_TAG("Mesh", "Invalid raw embedded texture '{}' in {} (w={}, h={}, data={}); substituting error texture", path, m_MeshPath.string(),
							  embedded.mWidth, embedded.mHeight, static_cast<const void*>(embedded.pcData));
			return Utils::GetOrCreateErrorTextureHandle();
		}
		TextureSpecification specification = Specification(path);
		specification.Width = embedded.mWidth;
		specification.Height = embedded.mHeight;
		// Assimp keeps texels as blue, green, red, alpha.
		const uint64_t texels = uint64_t(embedded.mWidth) * embedded.mHeight;
		Buffer pixels;
		pixels.Allocate(texels * 4);
		for (uint64_t texel = 0; texel < texels; ++texel)
		{
			const aiTexel& source = embedded.pcData[texel];
			byte* target = pixels.Data + texel * 4;
			target[0] = source.r;
			target[1] = source.g;
			target[2] = source.b;
			target[3] = source.a;
		}
		const AssetHandle handle = Register(Texture2D::Create(specification, pixels));
		pixels.Release();
		return handle;
	}

	AssetHandle Register(const Ref<Texture2D>& texture)
	{
		const AssetHandle handle = AssetManager::AddMemoryOnlyAsset(texture);
		m_MadeAssets.push_back(handle);
		return handle;
	}

	const aiScene& m_Scene;
	const std::filesystem::path& m_MeshPath;
	std::filesystem::path m_Folder;
	std::vector<AssetHandle>& m_MadeAssets;
};

bool TextureOf(const aiMaterial& material, aiTextureType type, std::string& path)
{
	aiString texturePath;
	if (aiGetMaterialTexture(&material, type, 0, &texturePath) != AI_SUCCESS)
		return false;
	path = texturePath.C_Str();
	return true;
}

bool FloatOf(const aiMaterial& material, const char* key, float& value)
{
	ai_real result = 0;
	unsigned int count = 1;
	if (aiGetMaterialFloatArray(&material, key, 0, 0, &result, &count) != AI_SUCCESS || count == 0)
		return false;
	value = static_cast<float>(result);
	return true;
}

Ref<MaterialAsset> ImportMaterial(const aiMaterial& material, TextureLoader& textures)
{
	const Ref<MaterialAsset> asset = MakeMaterialAsset(material.GetName().C_Str());

	glm::vec3 albedo(0.8f);
	if (aiColor4D diffuse; aiGetMaterialColor(&material, AI_MATKEY_COLOR_DIFFUSE, &diffuse) == AI_SUCCESS)
		albedo = Utils::LinearToSRGB(glm::vec3(diffuse.r, diffuse.g, diffuse.b));
	float emission = 0.0f;
	if (aiColor4D emissive; aiGetMaterialColor(&material, AI_MATKEY_COLOR_EMISSIVE, &emissive) == AI_SUCCESS)
		emission = emissive.r;
	asset->SetAlbedoColor(albedo);
	asset->SetEmission(emission);

	float roughness = 0.4f;
	FloatOf(material, "$mat.roughnessFactor", roughness);
	float metalness = 0.0f;
	if (!FloatOf(material, "$mat.metallicFactor", metalness))
	{
		float reflectivity = 0.0f;
		metalness = FloatOf(material, "$mat.reflectivity", reflectivity) && reflectivity >= 0.9f ? 1.0f : 0.0f;
	}
	asset->SetRoughness(roughness);
	asset->SetMetalness(metalness);

	std::string path;
	if (TextureOf(material, aiTextureType_BASE_COLOR, path) || TextureOf(material, aiTextureType_DIFFUSE, path))
	{
		asset->SetAlbedoMap(textures.Import(path));
		asset->SetAlbedoColor(glm::vec3(1.0f));
	}
	if (TextureOf(material, aiTextureType_NORMALS, path))
	{
		asset->SetNormalMap(textures.Import(path));
		asset->SetUseNormalMap(true);
	}
	if (TextureOf(material, aiTextureType_DIFFUSE_ROUGHNESS, path))
	{
		asset->SetRoughnessMap(textures.Import(path));
		asset->SetRoughness(1.0f);
	}
	else if (TextureOf(material, aiTextureType_SHININESS, path))
	{
		asset->SetRoughnessMap(textures.ImportInverted(path));
		asset->SetRoughness(1.0f);
	}
	if (TextureOf(material, aiTextureType_METALNESS, path))
	{
		asset->SetMetalnessMap(textures.Import(path));
		asset->SetMetalness(1.0f);
	}
	return asset;
}

} // namespace

std::vector<AssetHandle> ImportMaterials(const aiScene& scene, const std::filesystem::path& meshPath, std::vector<AssetHandle>& madeAssets)
{
	std::vector<AssetHandle> materials;
	if (!Project::GetAssetManager())
	{
		VN_CORE_ERROR_TAG("Mesh", "No asset manager to keep the materials of {}; the mesh has none", meshPath.string());
		return materials;
	}
	if (scene.mMaterials && scene.mNumMaterials > 0)
	{
		TextureLoader textures(scene, meshPath, madeAssets);
		materials.reserve(scene.mNumMaterials);
		for (unsigned index = 0; index < scene.mNumMaterials; ++index)
		{
			materials.push_back(AssetManager::AddMemoryOnlyAsset(ImportMaterial(*scene.mMaterials[index], textures)));
			madeAssets.push_back(materials.back());
		}
	}
	else if (scene.mNumMeshes > 0)
	{
		materials.push_back(StaticMesh::CreateDefaultMaterial());
		madeAssets.push_back(materials.back());
	}
	return materials;
}

AssetHandle Utils::GetOrCreateErrorTextureHandle()
{
	// One handle for the process. The texture itself lives in the active asset manager, so a
	// project opened later gets it again under the same handle on its first need.
	static std::mutex s_Mutex;
	static AssetHandle s_Handle = 0;
	std::scoped_lock lock(s_Mutex);
	if (s_Handle == 0)
		s_Handle = AssetHandle();
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (manager && !manager->GetMemoryAsset(s_Handle))
	{
		TextureSpecification specification;
		specification.DebugName = "AssimpMeshImporter-ErrorTexture";
		const std::filesystem::path root = FileSystem::TryGetEngineRoot();
		const Ref<Texture2D> texture = Texture2D::Create(specification, root / "Resources" / "Textures" / "ErrorTexture.png");
		texture->Handle = s_Handle;
		manager->AddMemoryOnlyAsset(texture);
	}
	return s_Handle;
}

} // namespace Vorna
