using Vorna;

namespace Bench
{
	// Managed halves of the script networking benchmark.
	public static class NetCalls
	{
		static NetClient s_Client;
		static byte[] s_Payload;

		public static long Connect(string address, int payloadBytes)
		{
			s_Payload = new byte[payloadBytes];
			for (int i = 0; i < payloadBytes; ++i)
				s_Payload[i] = (byte)i;
			s_Client = new NetClient();
			s_Client.ConnectToServer(address);
			System.Reflection.FieldInfo field = typeof(NetClient).GetField("m_Native", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
			return ((System.IntPtr)field.GetValue(s_Client)).ToInt64();
		}

		public static void SendLoop(int times)
		{
			for (int i = 0; i < times; ++i)
				s_Client.SendBuffer(s_Payload);
		}

		public static void Close() { s_Client.Dispose(); }
	}

	// A loop of one audio parameter call, the audio object's sounds as target.
	public static class AudioCalls
	{
		public static void SetParameterLoop(ulong objectID, int times)
		{
			for (int i = 0; i < times; ++i)
				Audio.SetParameter(7u, objectID, 0.5f);
		}
	}

	// A server receiver that counts messages.
	public class Counter
	{
		int m_Count;
		void OnDataReceivedInternal(ulong value, uint clientID, byte[] data) { m_Count++; }
		void OnClientConnectedInternal(ulong value, uint clientID) { }
		void OnClientDisconnectedInternal(ulong value, uint clientID) { }
		public int Count() { return m_Count; }
	}
}
