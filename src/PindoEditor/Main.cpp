// PindoEditor-bin: the editor program.

#include "PindoEditor/EntryPoint.h"

int main(int argc, char** argv)
{
	return Vorna::Main(argc, argv);
}
