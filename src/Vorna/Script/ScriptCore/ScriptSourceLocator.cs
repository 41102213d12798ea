using System;
using System.IO;

namespace Vorna.Internal
{
	// Finds the C# file that defines a script class, for the editor's "open script" actions.
	public static class ScriptSourceLocator
	{
		// The source file of the class (full name) built into the assembly at assemblyPath, or "".
		// Looks for "<ClassName>.cs" under the assembly's project folders; a class in a file of
		// another name is not found.
		public static string GetSourceFile(string assemblyPath, string classFullName)
		{
			try
			{
				if (string.IsNullOrEmpty(assemblyPath) || string.IsNullOrEmpty(classFullName))
					return "";
				string className = classFullName.Substring(classFullName.LastIndexOf('.') + 1);
				int nested = className.IndexOf('+');
				if (nested >= 0)
					className = className.Substring(0, nested);
				string directory = Path.GetDirectoryName(Path.GetFullPath(assemblyPath));
				// The assembly lands a few folders below the project's scripts; search upwards a little.
				for (int level = 0; level < 3 && directory != null; ++level, directory = Path.GetDirectoryName(directory))
				{
					foreach (string file in Directory.EnumerateFiles(directory, className + ".cs", SearchOption.AllDirectories))
						return file;
				}
			}
			catch (Exception)
			{
			}
			return "";
		}
	}
}
